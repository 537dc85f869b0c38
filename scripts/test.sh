#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test: the unit and end-to-end tests, the unit
# tests again under AddressSanitizer/UBSan and under ThreadSanitizer, and each
# libFuzzer target for a minute. Every stage runs even when an earlier one
# failed. The last lines add up every ctest run and fuzz target, and name the
# stages that failed; the exit status is 1 when any did.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
results=$(mktemp)
trap 'rm -f "$results"' EXIT
failed=()         # the stages that failed, by name
other_passed=0    # fuzz targets, which ctest does not count
other_failed=0    # fuzz targets, and builds that left a stage nothing to run

run_ctest() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs" | tee -a "$results"
}

# stage NAME BUILD_DIR CMAKE_ARGS [TARGET...]: builds, then runs its ctest.
stage() {
    local name=$1 dir=$2 args=$3
    shift 3
    echo "== $name: building into $dir/"
    if ! ORVANE_BUILD_DIR=$dir ORVANE_CMAKE_ARGS=$args bash scripts/setup.sh "$@"; then
        failed+=("$name (build)")
        other_failed=$((other_failed + 1))
        return
    fi
    echo "== $name: testing"
    run_ctest "$dir" || failed+=("$name")
}

stage "unit and end-to-end tests" build ""
for sanitizer in address thread; do
    ASAN_OPTIONS="detect_leaks=1" TSAN_OPTIONS="halt_on_error=1" \
        stage "unit tests under the $sanitizer sanitizer" "build-$sanitizer" \
        "-DORVANE_SANITIZER=$sanitizer -DCMAKE_BUILD_TYPE=Debug" monitor_tests platform_tests saver_tests session_tests
done
for target in fuzz_profile fuzz_saver; do
    if bash scripts/fuzz.sh 60 "$target"; then
        other_passed=$((other_passed + 1))
    else
        failed+=("$target")
        other_failed=$((other_failed + 1))
    fi
done

awk -v more_passed="$other_passed" -v more_failed="$other_failed" '
    /tests passed, [0-9]+ tests failed out of/ {failed += $4; total += $NF}
    END {printf "%d passed, %d failed\n", total - failed + more_passed, failed + more_failed}' "$results"
if ((${#failed[@]})); then
    printf 'FAILED: %s\n' "$(IFS=';'; echo "${failed[*]}" | sed 's/;/; /g')"
    exit 1
fi
