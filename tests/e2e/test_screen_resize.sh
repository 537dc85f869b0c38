#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A screen that changes size while orvane runs (RandR, on a nested Xephyr):
# the cover covers the new screen, also when the change comes while dark, and
# the hot corners are the new screen's corners.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
start_nested 1024x768
store_config saverDelay=300
start_orvane --ready

resize() {
    xrandr -s "$1" 2>/dev/null
    wait_until screen_size_is "$1" || fail "the screen did not become $1"
}

# top_right W H: the top-right corner blanks the whole screen and a move away
# restores it. With the old size anywhere (the hook's corners, the listener's
# upside-down positions, the cover) it would not.
top_right() {
    local w=$1 h=$2
    xte "mousemove $((w / 2)) $((h / 2))"
    wait_within "$E2E_SLACK" screen_lit || fail "the $w x $h screen is black before the corner"
    xte "mousemove $((w - 1)) 0"
    wait_within "$E2E_SLACK" screen_black || fail "the top-right corner of the $w x $h screen did not blank it all"
    pass "the top-right corner of the $w x $h screen blanks all of it"
    xte "mousemove $((w / 3)) $((h / 3))"
    wait_within "$E2E_SLACK" screen_lit || fail "moving away did not restore the $w x $h screen"
}

# Smaller while lit: the old top-right corner is off the screen now.
resize 800x600
top_right 800 600

# Larger while dark: the cover grows with the screen.
xte 'mousemove 400 300'
xte 'mousemove 799 0'
wait_within "$E2E_SLACK" screen_black || fail "the top-right corner did not blank before the change"
changed=$(now_ms)
resize 1280x1024
wait_within "$E2E_SLACK" screen_black || fail "part of the 1280 x 1024 screen stayed lit after the change while dark"
pass "the cover covers the 1280 x 1024 screen $(($(now_ms) - changed)) ms after the change while dark"
shot resized-dark
top_right 1280 1024

# The bottom-right corner of a screen made smaller holds a 2-second countdown;
# at the old size the spot is mid-screen and the countdown would run out.
stop_orvane KILL
store_config saverDelay=2
start_orvane --ready
resize 1024x768
wait_until saver_area_is screenCx 1024 screenCy 768 || fail "the saver did not take the 1024 x 768 size"
xte 'mousemove 500 400'
xte 'mousemove 1023 767'
wait_until saver_area_is cornerHold 1 || fail "the saver did not see the pointer reach the new bottom-right corner"
# A key with the pointer resting there restarts the countdown (and restores
# the screen should a loaded machine have let the 2 seconds run out before
# the corner was seen): from here on only the hold keeps the screen lit.
xte 'key a'
wait_until screen_lit || fail "a key did not restore the screen"
holds_for 4 screen_lit || fail "the screen blanked while the pointer rested in the new bottom-right corner"
pass "the bottom-right corner of the 1024 x 768 screen holds the countdown past its 2 seconds"
xte 'mousemove 400 500'
wait_within $((2 + E2E_SLACK)) screen_black ||
    fail "leaving the hold corner did not let the countdown run out: cornerHold $(saver_area cornerHold), countdown $(saver_area countdown), screenBlanked $(saver_area screenBlanked), pointer $(saver_area lastPointerX),$(saver_area lastPointerY)"
pass "leaving the hold corner lets the countdown run out"
