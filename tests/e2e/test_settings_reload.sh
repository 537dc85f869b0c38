#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The profile edited by hand while orvane runs, saved as editors save (a new
# file renamed over the old one): a file with a line that does not read keeps
# the delay in use and says which line on standard error; the mended file's
# delay is handed to the saver within a second, and the screen blanks after
# that delay, all without a restart.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=600
start_orvane --ready
wait_until saver_area_is countdownReload 600 || fail "the saver did not get the stored delay of 600 s"
started_pid=$ORVANE_PID

# edit_profile LINE...: the profile's new lines, written beside it and renamed over it.
edit_profile() {
    printf '%s\n' "$@" >"$PROFILE.edit"
    mv "$PROFILE.edit" "$PROFILE"
}

edit_profile '[Orvane]' '; the delay of 20 s below' "Config = $(config_hex $(config_values saverDelay=20))" \
    'SaverDelay 20'
wait_until grep -q "profile.ini line 4: .*; keeping the settings in use" "$ORVANE_LOG" ||
    fail "a damaged profile was not named on standard error: $(cat "$ORVANE_LOG")"
expect "a damaged profile keeps the delay in use" "$(saver_area countdownReload)" 600
pass "a damaged profile is refused: $(grep 'line 4' "$ORVANE_LOG")"

edited=$(now_ms)
edit_profile '[Orvane]' '; the delay of 3 s below' "Config = $(config_hex $(config_values saverDelay=3))"
# Within a second stated; only a watch that is not there waits longer than the slack.
wait_within "$E2E_SLACK" saver_area_is countdownReload 3 || fail "the edited delay did not reach the saver"
pass "the edited delay reached the saver $(($(now_ms) - edited)) ms after the rename"
wait_within $((3 + E2E_SLACK)) screen_black || fail "the screen did not blank after the edited delay"
pass "the screen blanked $(($(now_ms) - edited)) ms after the edit"
expect "the same process, never restarted" "$ORVANE_PID" "$started_pid"
ended "$ORVANE_PID" && fail "orvane ended"
expect "the edit was not written back" "$(config_field saverDelay)" 3
grep -c "keeping the settings in use" "$ORVANE_LOG" | grep -qx 1 || fail "more than one complaint: $(cat "$ORVANE_LOG")"
pass "one line on standard error for the one damaged file"
