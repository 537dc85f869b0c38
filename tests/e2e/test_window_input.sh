#!/usr/bin/env bash
# Input on the window reaches the program as it expects: a double click of
# button 1 opens the settings dialog and a single click does not; Space,
# Enter and F10 open it too, also with the pointer elsewhere; the keyboard
# comes back to the window after the dialog; and the release of the Enter that
# closed the dialog does not open it again.
source "$(dirname "$0")/lib.sh"
e2e_begin
start_xvfb
start_orvane
wait_for_window

open_dialogs() {
    local id
    for id in $(xdotool search --name '^About this Orvane' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done | wc -l
}

# Waits up to 3 s for the number of open dialogs to become $1.
expect_dialogs() {
    local i
    for i in $(seq 30); do
        [ "$(open_dialogs)" = "$1" ] && break
        sleep 0.1
    done
    expect_eq "$(open_dialogs)" "$1" "$2"
    sleep 0.3 # for the dialog or the window to take the keyboard
}

pointer_to_client
xte 'mouseclick 1'
sleep 1
expect_dialogs 0 "dialogs after a single click"

xte 'mouseclick 1' 'usleep 80000' 'mouseclick 1'
expect_dialogs 1 "dialogs after a double click"
xte 'key Escape'
expect_dialogs 0 "dialogs after Esc"

for key in space Return F10; do
    xte "key $key"
    expect_dialogs 1 "dialogs after $key"
    xte 'key Escape'
    expect_dialogs 0 "dialogs after Esc"
done

xte 'key Return'
expect_dialogs 1 "dialogs after Return"
xte 'key Return'
sleep 1
expect_dialogs 0 "dialogs a second after Return in the dialog"

xte 'mousemove 5 700'
sleep 0.2
xte 'key F10'
expect_dialogs 1 "dialogs after F10 with the pointer away from the window"
xte 'key Escape'
expect_dialogs 0 "dialogs after Esc"
