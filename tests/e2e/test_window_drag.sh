#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Dragging with mouse button 1 moves the window by the pointer's way, while a
# thin outline follows the pointer; a drag whose press and release come in
# one burst moves it too; and a drag far beyond the screen stops the window
# at the screen's edge.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_orvane --window

note "a slow drag"
before=$(geometry "$FRAME")
read -r x y w h <<<"$before"
pointer_to_client
xte 'mousedown 1'
wait_for_outline 4
note "the outline is up while the button is down"
xte 'mousermove -100 60' 'usleep 200000' 'mousermove -150 40' 'usleep 300000'
expect "position while dragging" "$(geometry "$FRAME")" "$before"
xte 'mouseup 1'
after=$(wait_for_geometry_change "$FRAME" "$before")
expect "position after the drag" "$after" "$((x - 250)) $((y + 100)) $w $h"
wait_for_outline 0
note "the outline is gone after the drag"

note "a drag in one burst"
before=$after
read -r x y w h <<<"$before"
pointer_to_client
xte 'mousedown 1' 'mousermove 30 -40' 'mouseup 1'
after=$(wait_for_geometry_change "$FRAME" "$before")
expect "position after the quick drag" "$after" "$((x + 30)) $((y - 40)) $w $h"

note "a drag beyond the screen's top-right corner"
before=$after
pointer_to_client
xte 'mousedown 1' 'usleep 200000' 'mousermove 2000 -2000' 'usleep 200000' 'mouseup 1'
after=$(wait_for_geometry_change "$FRAME" "$before")
expect "position after the drag off the screen" "$after" "$((SCREEN_W - w)) 0 $w $h"

note "a single click leaves the window where it is"
before=$after
pointer_to_client
xte 'mouseclick 1'
stays_at() { [ "$(geometry "$FRAME")" = "$1" ]; }
holds_for 1 stays_at "$before" || true
expect "position after a click" "$(geometry "$FRAME")" "$before"
