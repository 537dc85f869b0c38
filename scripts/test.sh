#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, then the
# unit tests again under AddressSanitizer/UBSan and under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)

ctest --test-dir build --output-on-failure -j "$jobs"

for sanitizer in address thread; do
    echo "== unit tests under the $sanitizer sanitizer"
    ORVANE_BUILD_DIR=build-$sanitizer ORVANE_CMAKE_ARGS="-DORVANE_SANITIZER=$sanitizer -DCMAKE_BUILD_TYPE=Debug" \
        bash scripts/setup.sh monitor_tests platform_tests saver_tests
    TSAN_OPTIONS="halt_on_error=1" ASAN_OPTIONS="detect_leaks=1" \
        ctest --test-dir build-$sanitizer --output-on-failure -j "$jobs"
done
bash scripts/fuzz.sh 60 # the libFuzzer targets of fuzz/, a minute each
