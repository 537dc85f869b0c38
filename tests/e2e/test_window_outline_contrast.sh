#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A drag's outline shows on any desktop: over a black and over a white root
# window, a screenshot taken while the button is still down finds the outline
# where the window will go, a black line on the rectangle's edge and a white
# one just inside it; the window then lands there.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_orvane --window

# "<black> <white>" pixels of the outline's top two rows, between its corners.
OUTLINE_ROWS=""
outline_rows_at() {
    local x=$1 y=$2 w=$3 shot
    shot=$(screenshot "" mid-drag.png)
    OUTLINE_ROWS="$(pixels_of "$shot" '#000000' "$((w - 2))x1+$((x + 1))+$y") $(pixels_of "$shot" '#FFFFFF' "$((w - 2))x1+$((x + 1))+$((y + 1))")"
    [ "$OUTLINE_ROWS" = "$((w - 2)) $((w - 2))" ]
}

for colour in black white; do
    note "a drag over a $colour desktop"
    xsetroot -solid "$colour"
    before=$(geometry "$FRAME")
    read -r x y w h <<<"$before"
    # Far enough that the outline lies wholly on the desktop, inside the screen.
    dy=$((2 * h + 20))
    ((y + h + dy < SCREEN_H)) || dy=$((-dy))
    pointer_to_client
    xte 'mousedown 1'
    wait_for_outline 4
    xte "mousermove 0 $dy"
    wait_until outline_rows_at "$x" "$((y + dy))" "$w" ||
        fail "over $colour: the outline's rows show $OUTLINE_ROWS black and white pixels, not $((w - 2)) each"
    note "over $colour the outline shows: $OUTLINE_ROWS black and white pixels on its top rows"
    xte 'mouseup 1'
    after=$(wait_for_geometry_change "$FRAME" "$before")
    expect "position after the drag over $colour" "$after" "$x $((y + dy)) $w $h"
done
