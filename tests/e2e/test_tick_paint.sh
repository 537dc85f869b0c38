#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A tick draws only the characters that changed, straight onto the window; the
# window it leaves is, pixel for pixel, the one a whole paint draws. Each
# round takes the window after a tick, then has it painted whole (an expose:
# xrefresh covers the screen in red and goes) and takes it again within the
# same second, so both show the same time; their clock lines (the window's
# upper half) must not differ by a pixel. The free memory below may change
# between the two on a busy machine, as the sampler reads it anew each
# second, so it is compared only in the rounds where it did not change
# (their number is told).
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
    local differ memory
    differ=$(differing "$E2E_DIR/tick.png" "$E2E_DIR/whole.png" +0+0)
    memory=$(differing "$E2E_DIR/tick.png" "$E2E_DIR/whole.png" +0+"$((HEIGHT / 2))")
    COMPARED=$((COMPARED + 1))
    if [ "$memory" = 0 ]; then
        MEMORY_COMPARED=$((MEMORY_COMPARED + 1))
    else
        note "round $COMPARED: the free memory changed between the tick and the whole paint ($memory pixels of its line): only the clock line counts"
    fi
    [ "$differ" = 0 ] || {
        DIFFERED=$((DIFFERED + 1))
        cp "$E2E_DIR/tick.png" "$E2E_DIR/differed-tick-$DIFFERED.png"
        cp "$E2E_DIR/whole.png" "$E2E_DIR/differed-whole-$DIFFERED.png"
        note "round $COMPARED: $differ pixels of the clock line differ"
    }
}

# differing A B OFFSET: pixels that differ in the half of two window pictures
# that starts at OFFSET (+0+0 the clock line, +0+HALF the memory line).
differing() {
    convert "$1" -crop "100%x50%$3" +repage "$E2E_DIR/half-a.png"
    convert "$2" -crop "100%x50%$3" +repage "$E2E_DIR/half-b.png"
    compare -metric AE "$E2E_DIR/half-a.png" "$E2E_DIR/half-b.png" null: 2>&1 >/dev/null || true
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
    HEIGHT=$(xwininfo -id "$CLIENT" | awk '/Height:/ { print $2 }')
    COMPARED=0
    MEMORY_COMPARED=0
    DIFFERED=0
    wait_until enough_compared || fail "only $COMPARED rounds fell within one second at $dpi dpi"
    expect "rounds where the tick's clock line differed from a whole paint at $dpi dpi" "$DIFFERED" 0
    note "at $dpi dpi the memory line was the same in $MEMORY_COMPARED of $COMPARED rounds, pixel for pixel"
    stop_orvane TERM
    stop_xvfb
done
note "PASS"
