#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The hot corners, with a delay long enough that only they can blank: the
# top-right corner blanks at once and a move away restores the screen; in
# the bottom-right corner a short delay runs out and nothing blanks.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=300
start_orvane --ready
xte 'mousemove 500 400'
wait_until saver_area_is lastPointerX 500 lastPointerY 367 || fail "the saver did not see the pointer move"
shot before
screen_lit || fail "the screen is black before the pointer reached a corner"

entered=$(now_ms)
xte 'mousemove 1023 0'
# At once: with a delay of 300 s nothing but the corner blanks within the slack.
wait_within "$E2E_SLACK" screen_black || fail "the top-right corner did not blank the screen"
pass "top-right corner blanks in $(($(now_ms) - entered)) ms"

xte 'mousemove 600 300' # a position other than the last one outside the corners
wait_within "$E2E_SLACK" same_as before || fail "moving away left the screen $(differs_from before) pixels off"
pass "moving away from the corner restores the screen"

stop_orvane KILL
store_config saverDelay=2
start_orvane --ready
xte 'mousemove 500 400'
xte 'mousemove 1023 767'
wait_until saver_area_is cornerHold 1 || fail "the saver did not see the pointer reach the bottom-right corner"
# A key with the pointer resting there restarts the countdown (and restores
# the screen should a loaded machine have let the 2 seconds run out before
# the corner was seen): from here on only the hold keeps the screen lit.
xte 'key a'
wait_until screen_lit || fail "a key did not restore the screen"
holds_for 4 screen_lit || fail "the screen blanked while the pointer rested in the bottom-right corner"
pass "the bottom-right corner holds the countdown past its 2 seconds"

xte 'mousemove 400 500'
wait_within $((2 + E2E_SLACK)) screen_black || fail "leaving the hold corner did not restart the countdown"
pass "leaving the hold corner lets the countdown run out"
