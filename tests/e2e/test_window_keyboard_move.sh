#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Alt+F7 starts a keyboard move: arrow keys step the outline by 8 pixels,
# Return moves the window there, Esc leaves it where it was, and the screen's
# edge stops it. The key-ups of Alt+F7 start nothing further.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_orvane --window
pointer_to_client

start_keyboard_move() {
    xte 'keydown Alt_L' 'key F7' 'keyup Alt_L'
    wait_for_outline 4
}

note "steps, then Return"
before=$(geometry "$FRAME")
read -r x y w h <<<"$before"
start_keyboard_move
xte 'key Left' 'key Left' 'key Left' 'key Down' 'key Return'
after=$(wait_for_geometry_change "$FRAME" "$before")
expect "position after three steps left and one down" "$after" "$((x - 24)) $((y + 8)) $w $h"

note "arrow keys without a move under way do nothing"
xte 'key Left' 'key Down'
stays_at() { [ "$(geometry "$FRAME")" = "$1" ]; }
holds_for 1 stays_at "$after" || true
expect "position after arrows outside a move" "$(geometry "$FRAME")" "$after"

note "steps, then Esc"
start_keyboard_move
xte 'key Left' 'key Up' 'key Up' 'key Escape'
wait_for_outline 0
expect "position after a cancelled move" "$(geometry "$FRAME")" "$after"

note "the screen's edge stops the steps"
before=$after
start_keyboard_move
keys=()
for _ in $(seq 12); do keys+=('key Up'); done
xte "${keys[@]}" 'key Return'
after=$(wait_for_geometry_change "$FRAME" "$before")
read -r x y w h <<<"$before"
expect "position after steps beyond the top edge" "$after" "$x 0 $w $h"
