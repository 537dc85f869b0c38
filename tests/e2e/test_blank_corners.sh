#!/usr/bin/env bash
# The hot corners, with a delay long enough that only they can blank: the
# top-right corner blanks at once and a move away restores the screen; in
# the bottom-right corner a short delay runs out and nothing blanks.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib_blank.sh"
blank_setup
store_delay 300
start_orvane
xte 'mousemove 500 400'
sleep 0.5
shot before
screen_lit || fail "the screen is black before the pointer reached a corner"

entered=$(now_ms)
xte 'mousemove 1023 0'
wait_within 1.5 screen_black || fail "the top-right corner did not blank the screen"
pass "top-right corner blanks in $(($(now_ms) - entered)) ms"

xte 'mousemove 600 300' # a position other than the last one outside the corners
wait_within 2 same_as before || fail "moving away left the screen $(differs_from before) pixels off"
pass "moving away from the corner restores the screen"

kill_orvane
store_delay 2
start_orvane
xte 'mousemove 500 400'
xte 'mousemove 1023 767'
for _ in $(seq 16); do
    screen_lit || fail "the screen blanked while the pointer rested in the bottom-right corner"
    sleep 0.25
done
pass "the bottom-right corner holds the countdown past its 2 seconds"

xte 'mousemove 400 500'
wait_within 4 screen_black || fail "leaving the hold corner did not restart the countdown"
pass "leaving the hold corner lets the countdown run out"
