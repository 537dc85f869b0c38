#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A tick draws only the characters that changed, straight onto the window; the
# window it leaves is, pixel for pixel, the one a whole paint draws. Each
# round takes the window after a tick, then has it painted whole (an expose:
# xrefresh covers the screen in red and goes) and takes it again within the
# same second, so both show the same time; the two must not differ by a pixel.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

ROUNDS=5
COMPARED=0
DIFFERED=0

no_red_left() {
    screenshot "$CLIENT" whole.png >/dev/null
    [ "$(pixels_of "$E2E_DIR/whole.png" '#FF0000')" = 0 ]
}

# The window changed since before.png, in a later second than BEFORE_SECOND:
# the tick of TICK_SECOND has painted.
ticked() {
    TICK_SECOND=$(date +%s)
    screenshot "$CLIENT" tick.png >/dev/null
    [ "$TICK_SECOND" -gt "$BEFORE_SECOND" ] &&
        [ "$(compare -metric AE "$E2E_DIR/before.png" "$E2E_DIR/tick.png" null: 2>&1 >/dev/null || true)" != 0 ]
}

# One round; counts it only when the whole paint came in the tick's second.
compare_once() {
    BEFORE_SECOND=$(date +%s)
    screenshot "$CLIENT" before.png >/dev/null
    wait_within 3 ticked || fail "the clock did not tick"
    xrefresh -solid red
    wait_within "$E2E_SLACK" no_red_left || fail "the window was not painted again after the expose"
    [ "$(date +%s)" = "$TICK_SECOND" ] || return 0
    COMPARED=$((COMPARED + 1))
    local differ
    differ=$(compare -metric AE "$E2E_DIR/tick.png" "$E2E_DIR/whole.png" null: 2>&1 >/dev/null || true)
    [ "$differ" = 0 ] || {
        DIFFERED=$((DIFFERED + 1))
        cp "$E2E_DIR/tick.png" "$E2E_DIR/differed-tick-$DIFFERED.png"
        cp "$E2E_DIR/whole.png" "$E2E_DIR/differed-whole-$DIFFERED.png"
        note "round $COMPARED: $differ pixels differ"
    }
}

enough_compared() {
    compare_once
    [ "$COMPARED" -ge "$ROUNDS" ]
}

e2e_begin
for dpi in 96 192; do
    start_xvfb --dpi "$dpi"
    start_orvane --window
    CLIENT=$(client_window "$FRAME")
    COMPARED=0
    DIFFERED=0
    wait_until enough_compared || fail "only $COMPARED rounds fell within one second at $dpi dpi"
    expect "rounds where the tick's window differed from a whole paint at $dpi dpi" "$DIFFERED" 0
    stop_orvane TERM
    stop_xvfb
done
note "PASS"
