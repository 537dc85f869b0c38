#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two of Xorg's dummy monitors: a full-screen window on the second one holds
# the countdown, the same window filling that monitor without being full
# screen does not; while the screen is dark a third monitor is plugged in
# and taken out again: the cover covers the whole screen after each change
# and the saver follows the monitors; a key lights it all again, and the one
# monitor left has its hold corner back.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_xorg
xsetroot -solid white # a pixel the cover leaves is not black
add_monitor DUMMY1 800x600 --right-of DUMMY0
store_config saverDelay=6
start_orvane --ready

xlogo -geometry 800x600+1024+0 2>/dev/null &
stop_at_exit $!
wait_until window_shown xlogo || fail "the window on the second monitor did not appear"
window=$(xdotool search --class xlogo | head -1)
expect "the window fills the second monitor" "$(geometry "$window")" "1024 0 800 600"
xprop -id "$window" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_FULLSCREEN
holds_for 15 screen_lit || fail "the screen blanked over a full-screen window on the second monitor"
pass "a full-screen window on the second monitor holds past the delay"
xprop -id "$window" -remove _NET_WM_STATE
blanks_after "the window on the second monitor left full screen, filling it still"

# dark_at WxH WHAT: the screen becomes WxH and is dark all over.
dark_at() {
    wait_until screen_size_is "$1" || fail "the screen did not become $1"
    wait_within "$E2E_SLACK" screen_black || fail "the $1 screen is not black all over: $2"
    pass "the $1 screen is black all over: $2"
}

xte 'mousemove 1823 0'
wait_within "$E2E_SLACK" screen_black || fail "the second monitor's top-right corner did not blank"
add_monitor DUMMY2 1024x768 --right-of DUMMY1
dark_at 2848x768 "a monitor was plugged in while dark"
layout_seen "DUMMY0 1024x768+0+0, DUMMY1 800x600+1024+0, DUMMY2 1024x768+1824+0"
xrandr --output DUMMY2 --off
dark_at 1824x768 "the monitor was taken out while dark"
xrandr --output DUMMY1 --off
dark_at 1024x768 "the second monitor was taken out while dark"
layout_seen "DUMMY0 1024x768+0+0"
relight
xte 'mousemove 500 400'
wait_until saver_area_is lastPointerX 500 lastPointerY 367 cornerHold 0 || fail "the saver did not see the pointer at 500,400"
xte 'mousemove 1023 767'
wait_until saver_area_is cornerHold 1 || fail "the one monitor left has no bottom-right corner"
pass "the one monitor left holds at its bottom-right corner"
