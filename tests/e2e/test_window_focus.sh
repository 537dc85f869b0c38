#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starting orvane leaves the keyboard with the application that has it (and
# tells a window manager so, with a user time of 0); a
# click on orvane's window takes it, and keys then reach orvane wherever the
# pointer is.
source "$(dirname "${BASH_SOURCE[0]}")/harness_dialog.sh"
e2e_begin
start_xvfb --dpi 96

xlogo -geometry 200x200+700+500 &
stop_at_exit $!
holder=""
xlogo_mapped() {
    holder=$(xdotool search --onlyvisible --class xlogo 2>/dev/null | head -n1)
    [ -n "$holder" ]
}
wait_until xlogo_mapped || fail "xlogo did not show"
xdotool windowfocus --sync "$holder"
expect "focus before orvane starts" "$(xdotool getwindowfocus)" "$holder"

start_orvane --window
# The clock's grey text is drawn by the first paint, after the window has
# been shown and placed: everything start-up does to the focus is done.
clock_drawn() { [ "$(pixels_of "$(screenshot "$CLIENT" client.png)" '#404040')" -gt 20 ]; }
wait_until clock_drawn || fail "orvane drew no clock"
expect "focus after orvane has started" "$(xdotool getwindowfocus)" "$holder"
# What a window manager reads to leave the focus where it is.
expect "the frame's user time" "$(xprop -id "$FRAME" _NET_WM_USER_TIME)" "_NET_WM_USER_TIME(CARDINAL) = 0"

note "a click gives orvane the keyboard"
pointer_to_client
xte 'mouseclick 1'
focus_on_orvane() { [ "$(xdotool getwindowfocus)" = "$FRAME" ]; }
wait_until focus_on_orvane || fail "the click left the focus on $(xdotool getwindowfocus)"
xte 'mousemove 800 600'
xte 'key F10'
wait_until dialog_is_open || fail "F10 with the pointer on xlogo did not reach orvane"
note "F10 reached orvane with the pointer elsewhere"
