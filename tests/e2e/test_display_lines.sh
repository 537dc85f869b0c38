#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window shows two lines: the clock in the upper band and the free memory in
# the lower band. With national settings that leave out both the date and the
# time, the clock band stays empty, and the window is as narrow as its empty
# clock text.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# Colours in a horizontal strip of the client window (rows from the top).
colours_in_rows() {
    local top=$1 height=$2
    read -r x y w h <<<"$(geometry "$CLIENT")"
    xwd -root -silent | convert xwd:- -crop "${w}x${height}+${x}+$((y + top))" +repage -format '%k' info:
}

# Rows that only the clock band covers and rows that only the memory band covers.
check_bands() {
    read -r _ _ _ h <<<"$(geometry "$CLIENT")"
    local k=$((9 * h / 19))
    CLOCK_COLOURS=$(colours_in_rows 0 "$k")
    MEMORY_COLOURS=$(colours_in_rows $((h - k)) "$k")
}

both_bands_painted() {
    check_bands
    [ "$CLOCK_COLOURS" -gt 1 ] && [ "$MEMORY_COLOURS" -gt 1 ]
}

client_width_is() {
    read -r _ _ width _ <<<"$(geometry "$CLIENT")"
    [ "$width" = "$1" ]
}

e2e_begin
start_xvfb
start_orvane --window
wait_until both_bands_painted || true
[ "$CLOCK_COLOURS" -gt 1 ] || fail "the clock band is empty"
[ "$MEMORY_COLOURS" -gt 1 ] || fail "the memory band is empty"
note "clock band $CLOCK_COLOURS colours, memory band $MEMORY_COLOURS colours"
xwd -root -silent | convert xwd:- "$E2E_DIR/both.png"
stop_orvane TERM
expect "exit status" "$ORVANE_STATUS" 0

# No date and no time part: an empty clock line.
mkdir -p "$(dirname "$PROFILE")"
printf '[PM_National]\niDate = 3\niTime = 2\n' >"$PROFILE"
start_orvane --window
wait_until client_width_is 1 || true
expect "client width for an empty clock text" "$width" 1
check_bands
expect "colours in the clock band without date and time" "$CLOCK_COLOURS" 1
stop_orvane TERM
grep -q '^iDate = 3$' "$PROFILE" || fail "the national settings were not kept: $(cat "$PROFILE")"
note "PASS"
