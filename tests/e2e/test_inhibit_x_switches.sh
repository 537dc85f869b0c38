#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server's own saver switches as holds, with a 6-second delay: `xset s
# off` from before the start is the user's own and holds nothing; `xset s
# off` while orvane runs holds, shows in --status with its client, and ends
# with `xset s default`; `xdg-screensaver suspend WINDOW` in a plain X
# session (no desktop it knows, so it switches the server's saver off) holds
# until the window goes. Where the server has DPMS, `xset -dpms` shows in the
# status but leaves the countdown running.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=6
xset s off
start_orvane --ready
since=$(now_ms)
wait_within $((6 + E2E_SLACK)) screen_black || fail "xset s off from before the start held the countdown"
pass "xset s off from before the start holds nothing: blank $(($(now_ms) - since)) ms after the start"

status_lists() { "$ORVANE_BIN" --status | grep -q "^  $1"$'\t'"X client 0x"; }
relight

xset s off
holds_for 12 screen_lit || fail "the screen blanked after xset s off"
status_lists x-saver-off || fail "the status does not list the switched-off saver: $("$ORVANE_BIN" --status)"
pass "xset s off while orvane runs holds past the delay and shows in the status"
xset s default
blanks_after "xset s default"
status_lists x-saver-off && fail "the status still lists the saver switched off"

# A plain X session as xdg-screensaver sees it: no desktop it knows.
xlogo -name holder -geometry 200x200+0+0 2>/dev/null &
HOLDER_PID=$!
stop_at_exit "$HOLDER_PID"
holder_window() { xdotool search --classname '^holder$' 2>/dev/null | head -1; }
holder_shown() { [ -n "$(holder_window)" ]; }
wait_until holder_shown || fail "the holding window did not appear"
env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    xdg-screensaver suspend "$(holder_window)" || fail "xdg-screensaver suspend failed"
holds_for 12 screen_lit || fail "the screen blanked under xdg-screensaver suspend"
status_lists x-saver-off || fail "the status does not list xdg-screensaver's hold: $("$ORVANE_BIN" --status)"
pass "xdg-screensaver suspend holds past the delay"
stop_process TERM "$HOLDER_PID"
blanks_after "the window xdg-screensaver suspended for went"

if xset q | grep -q 'DPMS is'; then
    xset -dpms
    wait_until status_lists x-dpms-off || fail "the status does not list DPMS switched off"
    since=$(now_ms)
    wait_within $((6 + E2E_SLACK)) screen_black || fail "xset -dpms held the countdown"
    pass "xset -dpms shows in the status and leaves the countdown: blank $(($(now_ms) - since)) ms after it"
    xset +dpms
    dpms_on_again() { ! status_lists x-dpms-off; }
    wait_until dpms_on_again || fail "the status still lists DPMS off after xset +dpms"
else
    note "this server has no DPMS; xset -dpms not tried"
fi
