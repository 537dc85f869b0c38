#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A hold keeps the warning away, on a desktop where nothing else happens: a
# player that calls XScreenSaverSuspend, only flushes and then sleeps, long
# before the warning of a 4-second WarnSeconds with an 8-second delay. No X
# client looks while the test waits (the saver's shared area is a file, and
# the warning's command leaves a file when it runs): the warning's command
# never runs and the countdown stands, three times in a row; once the player
# ends, the warning comes and then the blank. Then a connected client that
# sends ForceScreenSaver reset and only flushes, with 6 s left: the countdown
# starts again from the reset at once, before its last seconds.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
SUSPENDER="$TOOLS/saver_suspender"
DELAY=8 WARN=4
e2e_begin
start_xvfb
COMMAND="$E2E_DIR/warned.sh"
printf '#!/bin/sh\ntouch "%s/warned"\nexec sleep 300\n' "$E2E_DIR" >"$COMMAND"
chmod +x "$COMMAND"
store_config saverDelay=$DELAY
store_system "WarnSeconds = $WARN" "WarnCommand = $COMMAND"
start_orvane --ready

dark() { saver_area_is screenBlanked 1; }
unwarned_and_lit() { [ ! -e "$E2E_DIR/warned" ] && saver_area_is screenBlanked 0; }
warned() { [ -e "$E2E_DIR/warned" ]; }
said() { grep -q "^$1\$" "$E2E_DIR/client.out"; }
relit() {
    xte 'key a'
    wait_until saver_area_is screenBlanked 0 countdown $DELAY || fail "a key did not light the screen"
}
# The client, on its own fifo; waits until it said `word`.
start_client() {
    local word=$1
    shift
    rm -f "$E2E_DIR/client.in" "$E2E_DIR/client.out"
    mkfifo "$E2E_DIR/client.in"
    "$SUSPENDER" "$@" <"$E2E_DIR/client.in" >"$E2E_DIR/client.out" &
    client=$!
    stop_at_exit "$client"
    exec 7>"$E2E_DIR/client.in"
    wait_until said "$word" || fail "the client did not say $word"
}

run=0 tries=0
while ((run < 3)); do
    ((++tries <= 6)) || fail "the client never started before the warning's second, in 6 tries"
    relit
    rm -f "$E2E_DIR/warned"
    start_client suspended --flush-only
    # The request must be in the server well before the warning's second; a
    # key now would make the server write, so a late start is tried again.
    if (($(saver_area countdown) <= WARN + 1)); then
        exec 7>&-
        wait_until ended "$client" || fail "the client did not end"
        continue
    fi
    ((++run))
    holds_for 12 unwarned_and_lit || fail "run $run: the warning ran although a client that only flushed held XScreenSaverSuspend"
    exec 7>&-
    wait_until ended "$client" || fail "run $run: the client did not end"
    wait_within $((DELAY + E2E_SLACK)) warned || fail "run $run: no warning after the client ended"
    wait_within $((WARN + E2E_SLACK)) dark || fail "run $run: no blank after the warning"
    pass "run $run: the hold kept the warning away 12 s; warning and blank after the client ended"
done

relit
rm -f "$E2E_DIR/warned"
start_client ready --flush-only --when-told
wait_until saver_area_is countdown 6 || fail "the countdown did not show 6 s left"
echo reset >&7
# The countdown is back at its full delay before it came down to the
# second before the warning, when the holds would have looked.
back_or_late() {
    local left
    left=$(saver_area countdown)
    ((left == DELAY)) && return 0
    ((left > WARN + 1)) && return 1
    echo "$left" >"$E2E_DIR/late"
}
wait_until back_or_late || fail "a reset that was only flushed did not start the countdown again"
[ ! -e "$E2E_DIR/late" ] || fail "the reset was seen only once the countdown showed $(cat "$E2E_DIR/late") s left"
wait_until said reset || fail "the client did not say reset"
exec 7>&-
wait_until ended "$client" || fail "the resetting client did not end"
wait_within $((DELAY + WARN + E2E_SLACK)) dark || fail "no blank after the reset"
pass "ForceScreenSaver reset, only flushed, with 6 s left: the countdown started again at once"
