#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvane --blank, --wake, --inhibit SECONDS and --status [--json] against the
# running copy over the session bus, with a 6-second delay; each verb without
# a running copy, and without a bus, says so and exits 1; asked about a
# display no copy serves, too. The verbs run without DISPLAY: they open no
# window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=6
verb() { env -u DISPLAY "$ORVANE_BIN" "$@"; }

for args in --blank --wake "--inhibit 5" --status "--status --json"; do
    set +e
    message=$(verb $args 2>&1 >/dev/null)
    status=$?
    nobus=$(env -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$E2E_DIR" "$ORVANE_BIN" $args 2>&1 >/dev/null)
    nobus_status=$?
    set -e
    [ "$status" = 1 ] && [[ "$message" == *"no running orvane"* ]] ||
        fail "orvane $args without a running copy: status $status, '$message'"
    [ "$nobus_status" = 1 ] && [[ "$nobus" == *"no running orvane"* ]] ||
        fail "orvane $args without a bus: status $nobus_status, '$nobus'"
done
pass "every verb without a running copy or a bus says so and exits 1"

start_orvane --ready
name_owned() { verb --status >/dev/null 2>&1; }
wait_until name_owned || fail "orvane --status never reached the running copy"
verb --status >"$E2E_DIR/status"
grep -q '^screen: lit$' "$E2E_DIR/status" && grep -q '^blanks in: [0-6] s$' "$E2E_DIR/status" ||
    fail "the status of a lit screen reads: $(cat "$E2E_DIR/status")"
grep -qx "served by: pid $ORVANE_PID on display $DISPLAY" "$E2E_DIR/status" ||
    fail "the status does not name the copy that serves: $(cat "$E2E_DIR/status")"
pass "--status: $(tr '\n' ' ' <"$E2E_DIR/status")"

# The verbs answer for the display they are asked about: the running copy
# watches $DISPLAY only, so the display after it has no saver.
other=":$((${DISPLAY#:} + 1))"
for args in --blank --status; do
    set +e
    message=$(verb -display "$other" $args 2>&1 >/dev/null)
    status=$?
    set -e
    [ "$status" = 1 ] && [[ "$message" == *"of display $other (the copy on this session bus watches $DISPLAY)"* ]] ||
        fail "orvane $args -display $other: status $status, '$message'"
done
screen_lit || fail "orvane --blank for another display blanked this one"
verb -display "$DISPLAY.0" --status >/dev/null || fail "--status for $DISPLAY.0 did not reach the copy on $DISPLAY"
pass "asked about $other, the verbs say no copy serves it and exit 1; $DISPLAY.0 is $DISPLAY"

verb --blank
wait_within "$E2E_SLACK" screen_black || fail "orvane --blank did not blank"
verb --status --json | grep -q '"blanked": true, "seconds_until_blank": -1' || fail "--status --json while blank"
verb --wake
wait_within "$E2E_SLACK" screen_lit || fail "orvane --wake did not light the screen"
pass "--blank blanks, --status --json says so, --wake lights"

env -u DISPLAY "$ORVANE_BIN" --inhibit 600 &
INHIBIT_PID=$!
stop_at_exit "$INHIBIT_PID"
listed() { verb --status --json | grep -q '"application": "orvane --inhibit"'; }
wait_until listed || fail "the status does not list orvane --inhibit's hold"
holds_for 12 screen_lit || fail "the screen blanked during orvane --inhibit"
kill -TERM "$INHIBIT_PID" # a background job of a script ignores SIGINT
set +e
wait "$INHIBIT_PID"
inhibit_status=$?
set -e
[ "$inhibit_status" = 0 ] || fail "orvane --inhibit ended with $inhibit_status after SIGTERM"
since=$(now_ms)
wait_within $((6 + E2E_SLACK)) screen_black || fail "the screen did not blank after orvane --inhibit was interrupted"
pass "--inhibit held past the delay; interrupted, it exits 0 and the screen blanks $(($(now_ms) - since)) ms later"
xte 'key a'
wait_within "$E2E_SLACK" screen_lit || fail "a key did not light the screen"

started=$(now_ms)
verb --inhibit 8
took=$(($(now_ms) - started))
((took >= 7500)) || fail "orvane --inhibit 8 ended after $took ms"
wait_within $((6 + E2E_SLACK)) screen_black || fail "the screen did not blank after orvane --inhibit 8 ended"
pass "--inhibit 8 ends after $took ms and the screen blanks"
