#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A copy of orvane refused the saver because another copy on the display has
# it takes the saver over when that copy ends, however it ends: after a
# SIGKILL, after a SIGKILL while the screen is dark and after a SIGTERM, the
# copy waiting next serves the session bus and --status names it; it blanks
# the screen after the shared delay and at the shared corner, and a key
# lights it. How long each change of hands took is measured and shown, never
# asserted.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_xvfb
start_backdrop
DELAY=4
store_config saverDelay="$DELAY"

# The process number the display's hook claim names, and the process that
# owns org.freedesktop.ScreenSaver on the bus.
claim_holder() { head -n1 "$XDG_RUNTIME_DIR/tessmir-hook@$DISPLAY" 2>/dev/null; }
bus_owner() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.ScreenSaver 2>/dev/null |
        awk '/uint32/ { print $2 }'
}
claim_is() { [ "$(claim_holder)" = "$1" ]; }
bus_owner_is() { [ "$(bus_owner)" = "$1" ]; }

# start_waiting_copy NAME: one more copy, which is refused the saver and says
# it waits; WAITING is its process.
start_waiting_copy() {
    start_orvane --window --log "$E2E_DIR/$1.err"
    WAITING=$ORVANE_PID
    wait_until grep -q 'leaves it to that one until it ends' "$E2E_DIR/$1.err" ||
        fail "the $1 copy did not say it leaves the saver to the holder: $(cat "$E2E_DIR/$1.err")"
}

# Milliseconds since the epoch when the claim file last changed: the new
# holder writes its process number into it as it takes the claim.
claim_changed_ms() {
    local seconds
    seconds=$(stat -c %.3Y "$XDG_RUNTIME_DIR/tessmir-hook@$DISPLAY")
    echo $((10#${seconds/./}))
}

# hand_over SIGNAL FROM TO: ends FROM with SIGNAL and waits until TO holds the
# claim and serves the bus; TAKEOVER_MS is how long the claim took to change
# hands, BUS_MS how long until the bus name was seen to.
hand_over() {
    local from_ms
    from_ms=$(now_ms)
    kill "-$1" "$2"
    wait_until claim_is "$3" || fail "SIG$1: process $3 did not take the display's hook"
    TAKEOVER_MS=$(($(claim_changed_ms) - from_ms))
    wait_until bus_owner_is "$3" || fail "SIG$1: process $3 did not take the bus name (owner: $(bus_owner))"
    BUS_MS=$(($(now_ms) - from_ms))
    stop_process KILL "$2"
    kill -0 "$3" || fail "SIG$1: process $3 ended with the copy it took over from"
}

# The new holder's countdown runs at the shared delay from the last input (a
# key: moves to where the pointer last rested outside the corners, taken in
# one burst, are no movement), its cover darkens the screen, a key lights
# it, its corner blanks, and --status names it.
serves_saver() {
    local from seconds
    xte 'key a'
    from=$(now_ms)
    wait_within $((DELAY + E2E_SLACK)) screen_black || fail "$1: the screen did not blank after the delay"
    seconds=$((($(now_ms) - from) / 1000))
    ((seconds >= DELAY - 1)) || fail "$1: blanked after $seconds s for a delay of $DELAY s"
    relight
    xte 'mousemove 1023 0'
    wait_within "$E2E_SLACK" screen_black || fail "$1: the top-right corner did not blank"
    relight
    "$ORVANE_BIN" --status >"$E2E_DIR/status.out" 2>&1 || fail "$1: --status failed: $(cat "$E2E_DIR/status.out")"
    grep -q "pid $2 " "$E2E_DIR/status.out" || fail "$1: --status does not name process $2: $(cat "$E2E_DIR/status.out")"
    pass "$1: blanked after $seconds s for a delay of $DELAY s, and at the corner; --status: $(tr '\n' ' ' <"$E2E_DIR/status.out")"
}

start_orvane --ready
first=$ORVANE_PID
wait_until bus_owner_is "$first" || fail "the first copy did not take the bus name"
start_waiting_copy second
second=$WAITING
claim_is "$first" || fail "the second copy took the hook from the first: $(claim_holder)"

hand_over KILL "$first" "$second"
pass "SIGKILL: the second copy took the hook ${TAKEOVER_MS} ms after the first was killed (the bus: seen within ${BUS_MS} ms)"
serves_saver "after a SIGKILL" "$second"

# Killed while dark: its cover goes with it, and the next copy counts the
# whole delay again on a lit screen.
start_waiting_copy third
third=$WAITING
xte 'mousemove 1023 0'
wait_within "$E2E_SLACK" screen_black || fail "the corner did not blank before the kill"
hand_over KILL "$second" "$third"
wait_within "$E2E_SLACK" screen_lit || fail "the screen stayed dark after the copy that blanked it was killed"
pass "SIGKILL while dark: the third copy took the hook ${TAKEOVER_MS} ms after (the bus: seen within ${BUS_MS} ms); the screen is lit"
wait_until saver_area_is screenBlanked 0 || fail "the third copy kept the screen counted as dark"
serves_saver "after a SIGKILL while dark" "$third"

start_waiting_copy fourth
fourth=$WAITING
hand_over TERM "$third" "$fourth"
pass "SIGTERM: the fourth copy took the hook ${TAKEOVER_MS} ms after the third was told to end (the bus: seen within ${BUS_MS} ms)"
serves_saver "after a SIGTERM" "$fourth"
