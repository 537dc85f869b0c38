#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X ways of keeping the screen lit, with a 6-second delay: a client
# holding XScreenSaverSuspend holds the countdown until it resumes or its
# connection closes; `xset s reset` once a second holds it; `xset s activate`
# blanks at once; a full-screen window holds it while it is mapped, an
# ordinary one does not, and [System] FullscreenHolds = 0 turns that rule off.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
SUSPENDER="$TOOLS/saver_suspender"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=6
start_orvane --ready

mkfifo "$E2E_DIR/suspender.in"
"$SUSPENDER" <"$E2E_DIR/suspender.in" >"$E2E_DIR/suspender.out" &
SUSPENDER_PID=$!
stop_at_exit "$SUSPENDER_PID"
exec 7>"$E2E_DIR/suspender.in"
said() { grep -q "^$1\$" "$E2E_DIR/suspender.out"; }
wait_until said suspended || fail "the suspender did not start"
holds_for 15 screen_lit || fail "the screen blanked while a client suspended the X saver"
pass "a client's XScreenSaverSuspend holds past the delay"
echo resume >&7
wait_until said resumed || fail "the suspender did not resume"
blanks_after "the client resumed"
exec 7>&-
wait_until ended "$SUSPENDER_PID" || fail "the suspender did not end when its input closed"
stop_process TERM "$SUSPENDER_PID"
"$SUSPENDER" <"$E2E_DIR/suspender.in" >"$E2E_DIR/suspender.out" &
SUSPENDER_PID=$!
stop_at_exit "$SUSPENDER_PID"
exec 7>"$E2E_DIR/suspender.in"
wait_until said suspended || fail "the second suspender did not start"
holds_for 10 screen_lit || fail "the screen blanked while the second client suspended the X saver"
stop_process KILL "$SUSPENDER_PID"
exec 7>&-
blanks_after "the suspending client was killed"

( while :; do xset s reset; sleep 1; done ) &
RESETS_PID=$!
stop_at_exit "$RESETS_PID"
holds_for 15 screen_lit || fail "the screen blanked while xset s reset ran once a second"
pass "xset s reset once a second holds past the delay"
stop_process TERM "$RESETS_PID"
blanks_after "the resets stopped"

xset s activate
wait_within "$E2E_SLACK" screen_black || fail "xset s activate did not blank"
pass "xset s activate blanks"
relight

backdrop=$(xdotool search --class xlogo | head -1)
xprop -id "$backdrop" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_FULLSCREEN
holds_for 15 screen_lit || fail "the screen blanked over a full-screen window"
pass "a full-screen window holds past the delay"
xdotool windowunmap --sync "$backdrop"
blanks_after "the full-screen window was unmapped"
xdotool windowmap --sync "$backdrop"
holds_for 15 screen_lit || fail "the screen blanked over a full-screen window mapped again"
pass "the full-screen window mapped again holds past the delay"
xprop -id "$backdrop" -remove _NET_WM_STATE
blanks_after "the window left full screen"

stop_orvane TERM
store_system "FullscreenHolds = 0"
xprop -id "$backdrop" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_FULLSCREEN
start_orvane --ready
started=$(now_ms)
wait_within $((6 + E2E_SLACK)) screen_black || fail "with FullscreenHolds = 0 a full-screen window still holds"
pass "with FullscreenHolds = 0 the full-screen window is ignored: blank $(($(now_ms) - started)) ms after the start"
