#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server's own saver stands down while orvane runs and comes back when
# it ends, however it ends: `xset q` shows the same before, during and after,
# and the server's saver (2 seconds here) fires on its own again afterwards.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
STATE="$TOOLS/server_saver_state"
[ -x "$STATE" ] || fail "server_saver_state is not built: $STATE"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=300
xset s 2 2
xset s reset
before=$(xset q)

server_saver() {
    [ "$("$STATE")" = "$1" ]
}

server_saver_fires() {
    wait_until server_saver on || fail "$1"
    xset s reset
    wait_until server_saver off || fail "the server's saver did not go off on reset"
}

server_saver_fires "the server's own saver never fired, even without orvane"
pass "without orvane the server's own saver fires after 2 s"

for signal in TERM INT KILL; do
    start_orvane --ready
    xset s reset
    # Twice the server's timeout and more: long enough for it to have fired.
    holds_for 6 server_saver off || fail "the server's own saver fired while orvane ran"
    [ "$(xset q)" = "$before" ] || fail "xset q changed while orvane ran: $(diff <(echo "$before") <(xset q))"
    pass "the server's own saver stays off while orvane runs; xset q as before"

    stop_orvane "$signal"
    [ "$(xset q)" = "$before" ] || fail "xset q changed after SIG$signal: $(diff <(echo "$before") <(xset q))"
    server_saver_fires "the server's own saver did not come back after SIG$signal"
    pass "after SIG$signal xset q is as before and the server's own saver fires again"
done
