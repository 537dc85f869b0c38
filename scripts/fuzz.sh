#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UBSan
# into build-fuzz/ (or $ORVANE_FUZZ_BUILD), then runs each for the given
# number of seconds (default 60). The corpus each run grows is kept in the
# build folder, so later runs start where earlier ones stopped; a failing
# input lands in build-fuzz/artifacts/ and ends the script with an error.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]   targets: fuzz_profile fuzz_saver
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(fuzz_profile fuzz_saver)
build_dir=${ORVANE_FUZZ_BUILD:-build-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANE_SANITIZER=address -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --target "${targets[@]}"

# The longest input each target takes: profile lines reach 16 KiB.
declare -A max_len=([fuzz_profile]=40000 [fuzz_saver]=4096)

mkdir -p "$build_dir/artifacts"
for target in "${targets[@]}"; do
    corpus="$build_dir/corpus/$target"
    mkdir -p "$corpus"
    seeds=fuzz/seeds/${target#fuzz_}
    echo "== $target for ${seconds} s"
    log="$build_dir/$target.log"
    status=0
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$build_dir/fuzz/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
        -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$target-" "$corpus" "$seeds" >"$log" 2>&1 ||
        status=$?
    grep -E '^(stat::number_of_executed_units|stat::peak_rss|Done|#[0-9]+ +DONE)' "$log" || true
    if ((status != 0)); then
        tail -n 40 "$log"
        echo "FAIL: $target found a failing input (exit $status); it is in $build_dir/artifacts/"
        exit 1
    fi
done
