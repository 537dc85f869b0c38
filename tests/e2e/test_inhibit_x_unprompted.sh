#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X holds on a desktop where nothing else happens: no input, no other
# client, no --status while the test waits (it reads the saver's shared area,
# a file, which wakes nobody). A player that calls XScreenSaverSuspend, only
# flushes and then sleeps gets no reply, so the X server has nothing to send
# to anyone; it still holds a 3-second delay for 10 seconds, ten times in a
# row, and once the player ends (closing its connection, or killed) the screen
# blanks within the delay. `xset s reset` once, late in the countdown, starts
# it again from the reset. A player that was already connected and suspends
# in the countdown's very last second holds too. The ten runs make each hold
# before a key starts the countdown (a loaded machine may take longer than
# the delay to start a player).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
SUSPENDER="$TOOLS/saver_suspender"
e2e_begin
start_xvfb
store_config saverDelay=3
start_orvane --ready

dark() { saver_area_is screenBlanked 1; }
lit() { saver_area_is screenBlanked 0; }
said() { grep -q "^$1\$" "$E2E_DIR/suspender.out"; }
# A key lights the screen and starts the countdown afresh, as the click that
# starts a film does.
relit() {
    counting() { saver_area_is screenBlanked 1 || [ "$(saver_area countdown)" -lt 3 ]; }
    # A countdown already at 3 may not be the key's: it is looked for once it ran down.
    wait_until counting || fail "the countdown did not run"
    xte 'key a'
    wait_until saver_area_is screenBlanked 0 countdown 3 || fail "a key did not light the screen"
}

for run in 1 2 3 4 5 6 7 8 9 10; do
    relit
    rm -f "$E2E_DIR/suspender.in" "$E2E_DIR/suspender.out"
    mkfifo "$E2E_DIR/suspender.in"
    "$SUSPENDER" --flush-only <"$E2E_DIR/suspender.in" >"$E2E_DIR/suspender.out" &
    suspender=$!
    stop_at_exit "$suspender"
    exec 7>"$E2E_DIR/suspender.in"
    wait_until said suspended || fail "run $run: the suspender did not start"
    # The hold is in the server before the countdown's last two seconds, when
    # the holds look (a loaded machine may have been slower to start it than
    # the delay): a key starts the countdown again, as the film's own click.
    relit
    holds_for 10 lit || fail "run $run: the screen blanked while a client that only flushed held XScreenSaverSuspend"
    # Odd runs end the player as it ends itself, even ones kill it: its
    # connection then goes without a last round trip.
    if ((run % 2)); then
        exec 7>&-
        wait_until ended "$suspender" || fail "run $run: the suspender did not end when its input closed"
    else
        stop_process KILL "$suspender"
        exec 7>&-
    fi
    since=$(now_ms)
    wait_within $((3 + E2E_SLACK)) dark || fail "run $run: the screen did not blank after the suspender ended"
    pass "run $run: held 10 s; blank $(($(now_ms) - since)) ms after the suspender ended"
done

relit
wait_until saver_area_is countdown 1 || fail "the countdown did not come down to its last second"
xset s reset
holds_for 2 lit || fail "the screen blanked within 2 s of xset s reset with a 3 s delay"
wait_within $((3 + E2E_SLACK)) dark || fail "the screen did not blank after xset s reset"
pass "xset s reset in the countdown's last second starts it again"

# The last second: the player is connected and waits; it suspends as soon as
# the countdown shows its last second, at least 0.8 s before the blank.
for run in 1 2 3 4 5; do
    relit
    rm -f "$E2E_DIR/suspender.in" "$E2E_DIR/suspender.out"
    mkfifo "$E2E_DIR/suspender.in"
    "$SUSPENDER" --flush-only --when-told <"$E2E_DIR/suspender.in" >"$E2E_DIR/suspender.out" &
    suspender=$!
    stop_at_exit "$suspender"
    exec 7>"$E2E_DIR/suspender.in"
    wait_until said ready || fail "last second, run $run: the suspender did not connect"
    relit
    wait_until saver_area_is countdown 1 || fail "last second, run $run: the countdown did not come down to 1"
    echo suspend >&7
    holds_for 4 lit || fail "last second, run $run: the screen blanked although the player suspended in the countdown's last second"
    exec 7>&-
    wait_until ended "$suspender" || fail "last second, run $run: the suspender did not end"
    wait_within $((3 + E2E_SLACK)) dark || fail "last second, run $run: no blank after the suspender ended"
    pass "last second, run $run: a suspend asked with the countdown at 1 held"
done
