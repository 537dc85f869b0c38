#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The hot corners on Xorg's dummy monitors, where the X server keeps the
# pointer on the monitors as real hardware does. With one monitor they are
# the screen's. With 1024x768 and 800x600 to its right, tops aligned and then
# bottoms aligned, every corner the pointer stops at counts (the right
# monitor's own and the taller monitor's free one) and a corner where the
# pointer passes from one monitor to the other never does. --status names the
# monitors as the saver sees them, and follows xrandr at once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_xorg
xsetroot -solid white # a pixel the cover leaves is not black
store_config saverDelay=300
start_orvane --ready

# rest: the pointer away from every corner, seen by the saver there. The
# saver takes a return to the last position it remembered for no move at
# all, so each rest goes one pixel beside the one before.
REST_X=500
rest() {
    REST_X=$((1001 - REST_X))
    xte "mousemove $REST_X 400"
    wait_until saver_area_is lastPointerX "$REST_X" lastPointerY 367 cornerHold 0 ||
        fail "the saver did not see the pointer at $REST_X,400"
}

# blanks_at X Y: the pointer stops there and the screen blanks at once (the
# delay is 300 s); a move away lights it again.
blanks_at() {
    rest
    xte "mousemove $1 $2"
    wait_until pointer_at "$1" "$2" || fail "the pointer sent to $1,$2 stopped at $(xdotool getmouselocation)"
    wait_within "$E2E_SLACK" screen_black || fail "the corner at $1,$2 did not blank the screen"
    pass "the corner at $1,$2 blanks"
    xte 'mousemove 600 300'
    wait_within "$E2E_SLACK" screen_lit || fail "moving away from $1,$2 did not light the screen"
}

# holds_at X Y [STOP_X STOP_Y]: the pointer sent to X,Y stops at X,Y (or at
# STOP_X,STOP_Y) and the saver takes it for the hold corner.
holds_at() {
    rest
    xte "mousemove $1 $2"
    wait_until pointer_at "${3:-$1}" "${4:-$2}" || fail "the pointer sent to $1,$2 stopped at $(xdotool getmouselocation)"
    wait_until saver_area_is cornerHold 1 || fail "the corner at ${3:-$1},${4:-$2} does not hold the countdown"
    pass "the corner at ${3:-$1},${4:-$2} holds the countdown"
}

# passes_at X Y: the pointer at X,Y is an ordinary position to the saver (it
# remembers only those), and nothing blanks.
passes_at() {
    rest
    xte "mousemove $1 $2"
    wait_until saver_area_is lastPointerX "$1" lastPointerY $((767 - $2)) cornerHold 0 ||
        fail "the saver took $1,$2 for a corner"
    screen_lit || fail "the screen went dark at $1,$2"
    pass "$1,$2 between the monitors is no corner"
}

layout_seen "DUMMY0 1024x768+0+0"
blanks_at 1023 0
holds_at 1023 767

add_monitor DUMMY1 800x600 --right-of DUMMY0
layout_seen "DUMMY0 1024x768+0+0, DUMMY1 800x600+1024+0"
wait_until saver_area_is screenCx 1824 screenCy 768 || fail "the saver did not take the 1824x768 screen"
blanks_at 1823 0
holds_at 1823 599
holds_at 1823 767 1023 767 # the X server keeps the pointer on the left monitor
passes_at 1023 0

env -u DISPLAY "$ORVANE_BIN" --status --json >"$E2E_DIR/status.json"
grep -qF '"monitors": [{"name": "DUMMY0", "x": 0, "y": 0, "width": 1024, "height": 768}, {"name": "DUMMY1", "x": 1024, "y": 0, "width": 800, "height": 600}]' \
    "$E2E_DIR/status.json" || fail "--status --json lists the monitors as: $(cat "$E2E_DIR/status.json")"
pass "--status --json lists both monitors"

xrandr --output DUMMY1 --pos 1024x168
layout_seen "DUMMY0 1024x768+0+0, DUMMY1 800x600+1024+168"
blanks_at 1823 168
blanks_at 1023 0 # nothing lies beyond the taller monitor's top-right corner
holds_at 1823 767
passes_at 1023 767
