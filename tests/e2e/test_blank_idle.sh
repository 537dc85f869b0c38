#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With a stored saver delay of 2 seconds and no input, the screen turns fully
# black within about 3 seconds and stays black when another window opens over
# it; a key brings back exactly what the screen showed before.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=2
shot before # orvane's window is left out of every comparison
started=$(now_ms)
start_orvane --ready
# Black seen less than the delay after the start is a fault; on a loaded
# machine the first look may come later than that, and then proves nothing.
if screen_black && (($(now_ms) - started < 2000)); then
    fail "the screen is black before the delay ran out"
fi

# About 3 seconds stated; the faults this is for never blank.
wait_within $((2 + E2E_SLACK)) screen_black || fail "the screen did not turn black within $((2 + E2E_SLACK)) seconds"
pass "black $(($(now_ms) - started)) ms after orvane started"

xmessage -geometry 300x100+200+200 "over the saver" 2>/dev/null &
intruder=$!
stop_at_exit "$intruder"
wait_until window_shown xmessage || fail "xmessage did not start"
wait_within "$E2E_SLACK" screen_black || fail "a window opened over the blanked screen stays visible"
holds_for 1 screen_black || fail "the blanked screen did not stay black over a new window"
stop_process TERM "$intruder"
pass "a window opened over the blanked screen is covered again"

# The countdown is held in the corner while the key restores, so the screen
# stays restored for the comparison however long a loaded machine takes.
pointer_into_hold_corner
wait_until saver_area_is cornerHold 1 || fail "the saver did not see the pointer reach the bottom-right corner"
xte 'key a'
wait_within "$E2E_SLACK" same_as before || fail "after a key the screen differs from before in $(differs_from before) pixels"
pass "a key restores the screen exactly"

xte 'mousemove 500 400'
wait_within $((2 + E2E_SLACK)) screen_black || fail "the screen did not blank again after the delay"
pass "the delay runs again once the pointer leaves the corner"
