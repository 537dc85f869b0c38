#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One move out of the blank corner, and nothing after it, lights the screen:
# the move is sent as soon as the cover shows (when the saver's connection
# is busiest with the cover's own events), and the test then only reads the
# saver's shared area, which wakes nobody. Five times in a row, each to a
# place of its own: the hook takes a position it already had for no move.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
store_config saverDelay=60
start_orvane --window

for run in 1 2 3 4 5; do
    xte "mousemove $((SCREEN_W - 1)) 0"
    wait_until cover_shown || fail "run $run: the blank corner did not blank the screen"
    xte "mousemove $((500 + run)) 400"
    wait_until saver_area_is screenBlanked 0 lastPointerX $((500 + run)) lastPointerY 367 ||
        fail "run $run: one move out of the corner did not light the screen (blanked $(saver_area screenBlanked), pointer $(saver_area lastPointerX),$(saver_area lastPointerY))"
    wait_until cover_gone || fail "run $run: the cover stayed up after the screen was lit"
    pass "run $run: one move out of the blank corner lights the screen"
done
