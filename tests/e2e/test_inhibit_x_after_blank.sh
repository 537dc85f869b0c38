#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A client's XScreenSaverSuspend that comes at once with the key ending a
# SetActive(true) blank holds the 6-second delay like any other. The key and
# the suspend reach the library on two connections and may be taken in
# either order, so the rounds alternate: the key first and the suspend right
# behind it, then the suspend first (the screen still dark) and the key right
# behind it. Each time the screen must stay lit well past the delay.
# E2E_ROUNDS rounds (4 unless told).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
SUSPENDER="$TOOLS/saver_suspender"
ROUNDS=${E2E_ROUNDS:-4}
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=6
start_orvane --ready
wait_until bus_name_owned org.freedesktop.ScreenSaver || fail "orvane did not take org.freedesktop.ScreenSaver"
said() { grep -q "^$1\$" "$E2E_DIR/suspender.out"; }

# The suspender starts once the FIFO has its writer; SUSPENDER_PID names it.
start_suspender() {
    rm -f "$E2E_DIR/suspender.in" "$E2E_DIR/suspender.out"
    mkfifo "$E2E_DIR/suspender.in"
    "$SUSPENDER" <"$E2E_DIR/suspender.in" >"$E2E_DIR/suspender.out" &
    SUSPENDER_PID=$!
    stop_at_exit "$SUSPENDER_PID"
    exec 7>"$E2E_DIR/suspender.in"
}

for ((round = 1; round <= ROUNDS; round++)); do
    dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver \
        org.freedesktop.ScreenSaver.SetActive boolean:true >/dev/null
    wait_within "$E2E_SLACK" screen_black || fail "round $round: SetActive(true) did not blank"
    if ((round % 2)); then
        order="the key, then the suspend"
        xte 'key a'
        start_suspender
    else
        order="the suspend, then the key"
        start_suspender
        wait_until said suspended || fail "round $round: the suspender did not start"
        xte 'key a'
    fi
    wait_until said suspended || fail "round $round: the suspender did not start"
    holds_for 12 screen_lit ||
        fail "round $round ($order): dark while a client suspended the X saver: $("$ORVANE_BIN" --status 2>&1 | tr '\n' ' ')"
    pass "round $round ($order): held past the delay"
    exec 7>&-
    wait_until ended "$SUSPENDER_PID" || fail "round $round: the suspender did not end"
    stop_process TERM "$SUSPENDER_PID"
done
