#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM and SIGHUP save the window's place ("Position", 16 bytes) and the
# settings ("Config", 18 bytes, here the defaults) and end the program with
# exit code 0; the next start puts the window back at the same place. SIGINT
# closes without saving.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb

defaults_hex="hex:010000040000010001000100010001002c01" # 1,1024,0,1,1,1,1,1,300

# The frame rectangle as the program stores it: xLeft yBottom xRight yTop,
# lower-left origin, right and top edges exclusive.
stored_rect_of() {
    local x y w h
    read -r x y w h <<<"$1"
    echo "$x $((SCREEN_H - y - h)) $((x + w)) $((SCREEN_H - y)) "
}

for signal in TERM HUP; do
    note "SIG$signal"
    rm -rf "$XDG_CONFIG_HOME/orvane"
    start_orvane --window
    before=$(geometry "$FRAME")
    pointer_to_client
    xte 'mousedown 1' 'usleep 150000' 'mousermove -300 200' 'usleep 150000' 'mouseup 1'
    moved=$(wait_for_geometry_change "$FRAME" "$before")
    [ "$moved" != "$before" ] || fail "the window did not move"
    stop_orvane "$signal"
    expect "exit code after SIG$signal" "$ORVANE_STATUS" 0

    position=$(profile_value Position)
    [[ "$position" =~ ^hex:[0-9a-f]{32}$ ]] || fail "Position is not 16 bytes of hex: '$position'"
    expect "stored Position" "$(hex_to_longs "$position")" "$(stored_rect_of "$moved")"
    expect "stored Config" "$(profile_value Config)" "$defaults_hex"

    start_orvane --window
    expect "place after the restart" "$(geometry "$FRAME")" "$moved"
    stop_orvane TERM
done

note "SIGINT"
rm -rf "$XDG_CONFIG_HOME/orvane"
start_orvane --window
stop_orvane INT
expect "exit code after SIGINT" "$ORVANE_STATUS" 0
[ ! -e "$PROFILE" ] || fail "SIGINT saved the profile: $(cat "$PROFILE")"
note "nothing saved"
