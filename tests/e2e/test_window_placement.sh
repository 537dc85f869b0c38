#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With an empty profile the window opens in the top-right corner, 8 pixels
# from both screen edges; it is an ordinary managed top-level window (no
# override-redirect, WM_CLASS "Orvane", listed in the task bar) whose thin
# border surrounds a client child window, and both text lines are painted.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_orvane --window

read -r fx fy fw fh <<<"$(geometry "$FRAME")"
read -r cx cy cw ch <<<"$(geometry "$CLIENT")"
expect "client's distance from the right edge" "$((SCREEN_W - (cx + cw)))" 8
expect "client's distance from the top edge" "$cy" 8
expect "border on each side" "$((cx - fx)) $((cy - fy)) $((fx + fw - cx - cw)) $((fy + fh - cy - ch))" "3 3 3 3"
((cw > 40 && ch > 20)) || fail "client area too small: ${cw}x${ch}"

xwininfo -id "$FRAME" | grep -q 'Override Redirect State: no' || fail "the frame is override-redirect"
expect "class" "$(xprop -id "$FRAME" WM_CLASS)" 'WM_CLASS(STRING) = "Orvane", "Orvane"'
if xprop -id "$FRAME" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; then
    fail "the frame asks to be left out of the task bar"
fi
note "no _NET_WM_STATE_SKIP_TASKBAR"

# Dark text pixels in the upper and in the lower half of the client area, and
# a dark outer border ring.
dark_pixels() {
    convert "$E2E_DIR/screen.png" -crop "$1" +repage -colorspace gray -threshold 40% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}
# Both lines may come with a later paint than the first.
both_lines_painted() {
    xwd -root -silent | convert xwd:- "$E2E_DIR/screen.png"
    upper=$(dark_pixels "${cw}x$((ch / 2))+${cx}+${cy}")
    lower=$(dark_pixels "${cw}x$((ch / 2))+${cx}+$((cy + ch / 2))")
    ((upper > 20 && lower > 20))
}
wait_until both_lines_painted || true
((upper > 20)) || fail "the clock line is not painted ($upper dark pixels)"
((lower > 20)) || fail "the memory line is not painted ($lower dark pixels)"
note "dark pixels: clock line $upper, memory line $lower"
ring=$(dark_pixels "${fw}x1+${fx}+${fy}")
expect "dark pixels along the frame's top edge" "$ring" "$fw"
