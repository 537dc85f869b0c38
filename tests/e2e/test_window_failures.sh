#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvane does not start without an X display (a message, a non-zero exit
# code); a lost X connection ends it without a crash; and it does not start
# without libtessmir.so beside it (the loader refuses it: no window).
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin

note "no display"
status=0
env -u DISPLAY "$ORVANE_BIN" >"$E2E_DIR/nodisplay.log" 2>&1 || status=$?
((status != 0)) || fail "orvane started without a display"
grep -q "cannot open display" "$E2E_DIR/nodisplay.log" || fail "no message: $(cat "$E2E_DIR/nodisplay.log")"
note "exit code $status: $(cat "$E2E_DIR/nodisplay.log")"

note "the X server goes away"
start_xvfb
start_orvane --window
stop_xvfb TERM
wait_for_orvane_end "orvane outlived its display"
((ORVANE_STATUS > 0 && ORVANE_STATUS < 128)) || fail "orvane ended by a signal or with 0: $ORVANE_STATUS"
note "exit code $ORVANE_STATUS: $(cat "$ORVANE_LOG")"

note "no libtessmir.so beside the program"
start_xvfb
mkdir "$E2E_DIR/alone"
cp "$ORVANE_BIN" "$E2E_DIR/alone/orvane"
start_orvane "$E2E_DIR/alone/orvane"
wait_until ended "$ORVANE_PID" || fail "orvane started without libtessmir.so beside it (window: $(frame_window))"
wait_for_orvane_end "orvane did not end"
expect "the loader's refusal" "$ORVANE_STATUS" 127
grep -q "libtessmir.so" "$ORVANE_LOG" || fail "the loader did not name the library: $(cat "$ORVANE_LOG")"
expect "window without the library" "$(frame_window)" ""
note "exit code $ORVANE_STATUS"
