#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How fast a key lights a dark screen while logind is slow: orvane under a
# private Xvfb with tests/tools/slow_logind.py on a private system bus, each
# of whose answers comes DELAY_MS late (default 2000). Round after round the
# pointer blanks the screen at the top-right corner (the idle hint and a look
# for inhibitors go to logind each time), and a key is sent a moment later:
#  - key sent (xte started) -> the cover unmapped, seen by xev on the root;
#  - key sent -> a lit screenshot (bounded by the screenshot's 100-200 ms).
# xte sends its event some 15-20 ms after it starts.
# Not a test: it prints figures. Usage: bench/slow_logind_bench.sh [build dir] [rounds] [delay ms]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
ORVANE_BUILD=$(cd "${1:-$source_dir/build}" && pwd)
export ORVANE_BUILD
rounds=${2:-9}
delay=${3:-2000}
source "$source_dir/tests/e2e/harness.sh"
on_private_session_bus "$@"

# await KIND: reads the root window's events until one of KIND arrives and
# prints when (microseconds).
await() {
    local line
    while read -r -t 10 line <&"${XEV[0]}"; do
        if [[ $line == "$1 event"* ]]; then
            now_us
            return 0
        fi
    done
    fail "no $1 event"
}
ms() { awk -v d="$(($2 - $1))" 'BEGIN { printf "%.1f", d / 1000 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
largest() { sort -n | tail -n1; }

e2e_begin
start_slow_logind "$delay"
start_xvfb
start_backdrop
store_config saverDelay=300
start_orvane --ready
coproc XEV { stdbuf -oL xev -root -event substructure 2>/dev/null; }
stop_at_exit "$XEV_PID"
sleep 0.5 # xev's selection; the first round's map is waited for anyway

: >"$E2E_DIR/figures"
for round in $(seq "$rounds"); do
    xte 'mousemove 1023 0'
    await MapNotify >/dev/null
    wait_within 5 screen_black || fail "no blank in round $round"
    sleep 0.3 # the blank's calls to logind are under way
    pressed=$(now_us)
    xte 'mousemove 500 400' 'key a' &
    unmapped=$(await UnmapNotify)
    wait_within 5 screen_lit || fail "no lit screen in round $round"
    lit=$(now_us)
    echo "$(ms "$pressed" "$unmapped") $(ms "$pressed" "$lit")" >>"$E2E_DIR/figures"
    sleep 0.3
done

echo "a key on a dark screen with logind answering ${delay} ms late, $rounds rounds, milliseconds: median, largest (every round)"
labels=("key -> cover unmapped" "key -> lit screenshot")
for c in 1 2; do
    figures=$(awk -v c="$c" '{ print $c }' "$E2E_DIR/figures")
    printf '  %-24s %7s %7s   (%s)\n' "${labels[$((c - 1))]}" "$(median <<<"$figures")" "$(largest <<<"$figures")" \
        "$(tr '\n' ' ' <<<"$figures" | sed 's/ $//')"
done
