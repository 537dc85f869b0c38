#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The black cover belongs to orvane's own X connection: killing orvane while
# the screen is black leaves the screen visible again within a second.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
shot bare
store_config saverDelay=2
start_orvane --ready
wait_within $((2 + E2E_SLACK)) screen_black || fail "the screen did not turn black"

killed=$(now_ms)
stop_orvane KILL
# Within a second, the stated time; the fault this is for leaves it black for good.
wait_within "$E2E_SLACK" screen_lit || fail "the screen is still black $E2E_SLACK s after kill -9"
pass "the screen is lit again $(($(now_ms) - killed)) ms after kill -9"
same_as bare || fail "after kill -9 the screen differs from the bare screen in $(differs_from bare) pixels"
pass "and shows exactly what it showed before orvane started"

# The shared area still says "blanked", but no process holds it any more: a
# restarted orvane starts from the initial values and blanks on its own.
start_orvane --ready
wait_within $((2 + E2E_SLACK)) screen_black || fail "a restarted orvane did not blank: it took the killed one's state"
pass "a restarted orvane blanks again after its delay, without any input"
