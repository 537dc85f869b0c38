#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A session bus whose daemon is stopped (SIGSTOP) holds nothing of the saver
# up, since nothing on the library's loop waits for the bus: stopped before
# orvane starts, the screen still blanks after the delay and a key lights it;
# once the daemon runs again orvane takes its name and answers --status.
# Stopped again while orvane serves it, the same.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
address="unix:path=$E2E_DIR/session_bus"
dbus-daemon --session --nofork --nopidfile --address="$address" 2>"$E2E_DIR/bus.log" &
BUS_PID=$!
stop_at_exit "$BUS_PID"
export DBUS_SESSION_BUS_ADDRESS=$address
wait_until bus_name_owned org.freedesktop.DBus || fail "the private session bus did not start: $(cat "$E2E_DIR/bus.log")"
start_xvfb
store_config saverDelay=2

blanks_and_lights() {
    wait_within 2 screen_black || fail "$1: the screen did not blank after the delay"
    xte 'key a'
    wait_within 0 screen_lit || fail "$1: a key did not light the screen"
}
answers_status() { "$ORVANE_BIN" --status | grep -q '^screen: '; }

kill -STOP "$BUS_PID"
start_orvane --ready
blanks_and_lights "the session bus stopped before orvane started"
kill -CONT "$BUS_PID"
wait_until bus_name_owned org.orvane.Saver || fail "orvane did not take its name once the bus ran again"
wait_until answers_status || fail "--status got no answer once the bus ran again"
pass "a session bus stopped at orvane's start: blanked after the delay, lit by a key; its name taken once it ran"

kill -STOP "$BUS_PID"
blanks_and_lights "the session bus stopped while orvane serves it"
kill -CONT "$BUS_PID"
wait_until answers_status || fail "--status got no answer once the bus ran again"
pass "a session bus stopped while orvane serves it: blanked and lit all the same"
