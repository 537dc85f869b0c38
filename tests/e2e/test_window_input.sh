#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Input on the window reaches the program as it expects: a double click of
# button 1 opens the settings dialog and a single click does not; Space,
# Enter and F10 open it too, also with the pointer elsewhere; the keyboard
# comes back to the window after the dialog; and the release of the Enter that
# closed the dialog does not open it again.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_orvane --window

open_dialogs() {
    local id
    for id in $(xdotool search --name '^About this Orvane' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done | wc -l
}

dialogs_are() { [ "$(open_dialogs)" = "$1" ]; }

dialog_has_keyboard() {
    [[ "$(xdotool getwindowfocus getwindowname 2>/dev/null)" == "About this Orvane"* ]]
}

# Waits for the number of open dialogs to become $1, then for the dialog (1)
# or orvane's window (0) to take the keyboard.
expect_dialogs() {
    wait_until dialogs_are "$1" || true
    expect "$2" "$(open_dialogs)" "$1"
    if [ "$1" = 0 ]; then
        wait_until has_keyboard "$FRAME" || fail "orvane's window did not take the keyboard back"
    else
        wait_until dialog_has_keyboard || fail "the dialog did not take the keyboard"
    fi
}

pointer_to_client
xte 'mouseclick 1'
holds_for 1 dialogs_are 0 || fail "a single click opened a dialog"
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
expect_dialogs 0 "dialogs after Return in the dialog"
holds_for 1 dialogs_are 0 || fail "the release of Return opened the dialog again"

pointer_to 5 700
xte 'key F10'
expect_dialogs 1 "dialogs after F10 with the pointer away from the window"
xte 'key Escape'
expect_dialogs 0 "dialogs after Esc"
