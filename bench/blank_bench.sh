#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Figures for blanking under a private Xvfb with orvane on the default
# emulated VGA, round after round:
#  - pointer entering the top-right corner -> cover window mapped, both seen
#    as events on the root window by one xev;
#  - pointer entering the corner -> a black screenshot;
#  - key sent (xte started) -> cover unmapped, and -> a lit screenshot, which
#    is then compared with the screen from before the blank.
# xte sends its event some 15-20 ms after it starts (printed as "xte start-up",
# from the corner rounds); a screenshot takes 100-200 ms, which bounds the
# resolution of the screenshot figures.
# Not a test: it prints figures. Usage: bench/blank_bench.sh [build dir] [rounds]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
ORVANE_BUILD=$(cd "${1:-$source_dir/build}" && pwd)
export ORVANE_BUILD
rounds=${2:-7}
source "$source_dir/tests/e2e/harness.sh"

# await KIND: reads the root window's events until one of KIND arrives and
# prints when (microseconds).
await() {
    local line
    while read -r -t 3 line <&"${XEV[0]}"; do
        if [[ $line == "$1 event"* ]]; then
            now_us
            return 0
        fi
    done
    fail "no $1 event"
}

# True once xev reports pointer motion: moves the pointer each time it is
# asked, since the first moves may come before xev has selected its events.
MOVES=0
motion_seen() {
    local line
    MOVES=$((MOVES + 1))
    xte "mousemove $((400 + MOVES % 2)) 400"
    while read -r -t 0.2 line <&"${XEV[0]}"; do
        [[ $line != "MotionNotify event"* ]] || return 0
    done
    return 1
}

ms() { awk -v d="$(($2 - $1))" 'BEGIN { printf "%.1f", d / 1000 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=300
start_orvane --ready
coproc XEV { stdbuf -oL xev -root -event mouse -event substructure 2>/dev/null; }
stop_at_exit "$XEV_PID"
wait_until motion_seen || fail "xev saw no pointer motion"
shot before

exact=0
: >"$E2E_DIR/figures"
for round in $(seq "$rounds"); do
    xte "mousemove $((400 + round)) 400" &
    await MotionNotify >/dev/null
    wait_within 2 screen_lit || fail "the screen did not come back before round $round"

    started=$(now_us)
    xte 'mousemove 1023 0' &
    entered=$(await MotionNotify)
    mapped=$(await MapNotify)
    wait_within 2 screen_black || fail "no black screenshot in round $round"
    black=$(now_us)

    sleep 0.2
    pressed=$(now_us)
    xte 'key a' &
    unmapped=$(await UnmapNotify)
    wait_within 2 screen_lit || fail "no lit screenshot in round $round"
    lit=$(now_us)
    same_as before && exact=$((exact + 1))
    echo "$(ms "$started" "$entered") $(ms "$entered" "$mapped") $(ms "$entered" "$black")" \
        "$(ms "$pressed" "$unmapped") $(ms "$pressed" "$lit")" >>"$E2E_DIR/figures"
done

echo "blanking on the emulated VGA, $rounds rounds, milliseconds: median (every round; the first opens the cover)"
labels=("xte start-up" "corner -> cover mapped" "corner -> black screenshot" "key -> cover unmapped"
    "key -> lit screenshot")
for c in 1 2 3 4 5; do
    figures=$(awk -v c="$c" '{ print $c }' "$E2E_DIR/figures")
    printf '  %-28s %7s   (%s)\n' "${labels[$((c - 1))]}" "$(median <<<"$figures")" "$(tr '\n' ' ' <<<"$figures" | sed 's/ $//')"
done
echo "restored screen identical to the one before the blank: $exact of $rounds rounds"
