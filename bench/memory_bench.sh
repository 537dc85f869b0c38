#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resident memory with the session bus connected: orvane and
# `xclock -digital -update 1` side by side on a private Xvfb (1024x768x24) in
# a private dbus-run-session, VmRSS of each after SECONDS, ROUNDS times; then
# the medians and orvane's ratio. ORVANE is the program to measure (a Release
# build: build-release/monitor/orvane by default). Each round also shows the
# KiB resident in orvane's own files, heap and anonymous mappings, which
# depend less than the whole on what the page cache holds of shared libraries.
#   ORVANE=... SECONDS_IDLE=20 ROUNDS=3 bash bench/memory_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
orvane=${ORVANE:-build-release/monitor/orvane}
idle=${SECONDS_IDLE:-20}
rounds=${ROUNDS:-3}
[ -x "$orvane" ] || { echo "not built: $orvane" >&2; exit 1; }
orvane=$(realpath "$orvane")

source tests/e2e/harness.sh
e2e_begin

# KiB resident in orvane's own files, [heap] and anonymous mappings.
own_mappings() {
    awk '
        /^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]"; keep = name ~ /(orvane|libtessmir\.so)/ || name == "[heap]" || name == "[anon]" }
        /^Rss:/ && keep { sum += $2 }
        END { print sum }
    ' "/proc/$1/smaps"
}
export -f own_mappings

for round in $(seq "$rounds"); do
    start_xvfb
    dir=$E2E_DIR/round$round
    export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime XDG_CACHE_HOME=$dir/cache
    mkdir -p -m 700 "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
    dbus-run-session -- bash -c '
        "$1" >/dev/null 2>&1 &
        orvane=$!
        xclock -digital -update 1 >/dev/null 2>&1 &
        xclock=$!
        sleep "$2"
        rss() { awk "/^VmRSS:/ { print \$2 }" "/proc/$1/status"; }
        echo "$(rss $orvane) $(rss $xclock) $(own_mappings $orvane)"
        kill $orvane $xclock
        wait' round "$orvane" "$idle" 2>/dev/null | tee -a "$E2E_DIR/figures"
    stop_xvfb
done >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "VmRSS after ${idle} s, KiB (orvane, xclock, ratio; orvane's own mappings):"
awk '{ printf "  round %d: %d %d %.3f; %d\n", NR, $1, $2, $1 / $2, $3 }' "$E2E_DIR/figures"
o=$(cut -d' ' -f1 "$E2E_DIR/figures" | median)
x=$(cut -d' ' -f2 "$E2E_DIR/figures" | median)
m=$(cut -d' ' -f3 "$E2E_DIR/figures" | median)
awk -v o="$o" -v x="$x" -v m="$m" 'BEGIN { printf "median: orvane %s, xclock %s, ratio %.3f; own mappings %s\n", o, x, o / x, m }'
