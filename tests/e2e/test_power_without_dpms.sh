#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Monitors are switched off a set time after the screen went dark, through
# DPMS; Xvfb has none. There everything else works and nothing is said: the
# screen stays covered past the power-off time, comes back on input, and
# orvane prints nothing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
xset q | grep -q "Server does not have the DPMS Extension" || fail "this Xvfb has DPMS; the test needs one without"
store_config saverDelay=300
store_system "PowerOff = 1"
start_orvane --ready --log "$E2E_DIR/output"

for round in 1 2; do
    xte "mousemove $((500 + round)) 400"
    wait_within "$E2E_SLACK" screen_lit || fail "the screen is black before the corner (round $round)"
    xte 'mousemove 1023 0'
    wait_within "$E2E_SLACK" screen_black || fail "the top-right corner did not blank the screen (round $round)"
    # Past the 1-second power-off time, which finds no DPMS to use.
    holds_for 3 screen_black || fail "the screen lit up by itself after the power-off time (round $round)"
    xte "mousemove 600 $((300 + round))"
    wait_within "$E2E_SLACK" screen_lit || fail "input did not bring the screen back after the power-off time (round $round)"
done
pass "without DPMS the screen stays covered past the power-off time and comes back on input, twice"

stop_orvane TERM
[ ! -s "$E2E_DIR/output" ] || fail "orvane printed: $(cat "$E2E_DIR/output")"
pass "nothing printed"
