#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# [System] CornerDwell: the top-right corner blanks only once the pointer has
# rested in it that long. Passed through quicker, it never blanks; rested in,
# it blanks once, and moves inside it after a key has lit the screen do not
# blank again until the pointer has left it and rested there anew.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=300
store_system "CornerDwell = 3000"
start_orvane --ready
xte 'mousemove 500 400'
wait_until saver_area_is lastPointerX 500 lastPointerY 367 || fail "the saver did not see the pointer move"
shot before

# In and out again within a fifth of the 3 s dwell, the saver's blank flag
# looked at all the while: a blank undone by the move out is still seen.
while :; do
    [ "$(saver_area screenBlanked)" = 0 ] || echo blanked >>"$E2E_DIR/blanks"
    sleep 0.01
done &
stop_at_exit $!
xte 'mousemove 1023 0' 'usleep 200000' 'mousemove 600 300'
wait_until saver_area_is lastPointerX 600 lastPointerY 467 || fail "the saver did not see the pointer leave the corner"
holds_for 5 screen_lit || fail "a pointer passed through the top-right corner blanked the screen"
[ ! -s "$E2E_DIR/blanks" ] || fail "a pointer passed through the top-right corner blanked the screen for a moment"
pass "passing through the corner in less than the dwell never blanks"

xte 'mousemove 1023 0'
holds_for 1 screen_lit || fail "the corner blanked before the pointer had rested in it"
wait_within "$((3 + E2E_SLACK))" screen_black || fail "resting in the corner did not blank the screen"
pass "resting in the corner for the dwell blanks"

xte 'key a'
wait_until same_as before || fail "a key did not light the screen"
xte 'mousemove 1023 1' 'usleep 200000' 'mousemove 1023 0'
holds_for 5 screen_lit || fail "moves inside the spent corner blanked again"
pass "the corner blanks once: moves inside it do not blank again"

xte 'mousemove 600 300'
wait_until saver_area_is lastPointerX 600 lastPointerY 467 || fail "the saver did not see the pointer leave the corner"
xte 'mousemove 1023 0'
wait_within "$((3 + E2E_SLACK))" screen_black || fail "the corner did not re-arm after the pointer left it"
pass "left and rested in again, the corner blanks again"
