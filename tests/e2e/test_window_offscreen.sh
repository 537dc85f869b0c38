#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stored place off the screen is where the window goes (FLTK would pull a
# new window onto the screen; the program's place wins), the keyboard still
# reaches it there once it is given the focus (as a task bar does: it takes
# none by itself), and Alt+F7 then Return brings it back inside the screen.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb

# Far beyond the right and bottom edges; the frame is 170 x 46 at this text size
# and stays anchored at its stored right edge.
mkdir -p "$(dirname "$PROFILE")"
printf '[Orvane]\nPosition = %s\n' "$(position_hex 2000 -3000 2170 -2954)" >"$PROFILE"

# Off the screen nothing of the window can be seen painted: it is waited for
# until it is viewable and has its stored place.
frame_viewable() {
    FRAME=$(frame_window)
    [ -n "$FRAME" ] && xwininfo -id "$FRAME" | grep -q 'Map State: IsViewable'
}
at_stored_edges() {
    local x y w h
    read -r x y w h <<<"$(geometry "$FRAME")"
    [ "$((x + w)) $((SCREEN_H - y - h))" = "2170 -3000" ]
}
start_orvane
wait_until frame_viewable || fail "orvane showed no window"
wait_until at_stored_edges || true
holds_for 1 at_stored_edges || true # nothing pulls it away afterwards
read -r x y w h <<<"$(geometry "$FRAME")"
expect "right and bottom edges as stored" "$((x + w)) $((SCREEN_H - y - h))" "2170 -3000"

before=$(geometry "$FRAME")
xdotool windowfocus --sync "$FRAME"
xte 'keydown Alt_L' 'key F7' 'keyup Alt_L'
wait_for_outline 4
xte 'key Return'
after=$(wait_for_geometry_change "$FRAME" "$before")
expect "place after Alt+F7 and Return" "$after" "$((SCREEN_W - w)) $((SCREEN_H - h)) $w $h"
