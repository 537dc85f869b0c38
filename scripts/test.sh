#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, the unit
# tests again under AddressSanitizer/UBSan and under ThreadSanitizer, and each
# libFuzzer target for a minute. Ends with one line that adds up every ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
results=$(mktemp)
trap 'rm -f "$results"' EXIT

run_ctest() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs" | tee -a "$results"
}

run_ctest build

for sanitizer in address thread; do
    echo "== unit tests under the $sanitizer sanitizer"
    ORVANE_BUILD_DIR=build-$sanitizer ORVANE_CMAKE_ARGS="-DORVANE_SANITIZER=$sanitizer -DCMAKE_BUILD_TYPE=Debug" \
        bash scripts/setup.sh monitor_tests platform_tests saver_tests
    TSAN_OPTIONS="halt_on_error=1" ASAN_OPTIONS="detect_leaks=1" run_ctest build-$sanitizer
done

bash scripts/fuzz.sh 60 # the libFuzzer targets of fuzz/, a minute each

awk '/tests passed, [0-9]+ tests failed out of/ {failed += $4; total += $NF}
     END {printf "%d passed, %d failed\n", total - failed, failed}' "$results"
