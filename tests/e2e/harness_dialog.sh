# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Helpers of the settings dialog's end-to-end tests, on top of harness.sh:
# the profile written before the start, F10 on orvane's window, mnemonics and
# field edits through XTEST (xte), the dialog window found by its title, and
# the saved "Config" record read back field by field. The README's pictures of
# the dialogs show them at 96 dpi (start_xvfb --dpi 96).

source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

DIALOG_TITLE="About this Orvane ..."

# write_profile VERSION VALUE...: the system version and the record of the
# values (in the stored order, CONFIG_FIELDS), as the profile stores them.
write_profile() {
    local version=$1 record
    shift
    record=$(config_hex "$@")
    mkdir -p "$(dirname "$PROFILE")"
    printf '[System]\nVersion = %s\n\n[Orvane]\nConfig = %s\n' "$version" "$record" >"$PROFILE"
}

expect_config() {
    local actual
    actual=$(config_field "$1")
    expect "Config $1" "$actual" "$2"
}

profile_sum() { md5sum <"$PROFILE"; }

# The dialog's window id while it is mapped, by its title (WM_NAME).
dialog_window() {
    xwininfo -name "$DIALOG_TITLE" 2>/dev/null |
        awk '/Window id:/ { id = $4 } /Map State: IsViewable/ { print id }'
}

dialog_is_open() { test -n "$(dialog_window)"; }
dialog_is_closed() { test -z "$(dialog_window)"; }

dialog_count() {
    xwininfo -root -children | grep -cF "\"$DIALOG_TITLE\"" || true
}

# F10 on orvane's window, with the pointer resting on it so the key goes there
# whether or not the window holds the X input focus.
open_dialog() {
    pointer_to_client
    xte "key F10"
    wait_until dialog_is_open || fail "F10 did not open the dialog"
    DIALOG=$(dialog_window)
    wait_until has_keyboard "$DIALOG" || fail "the dialog did not take the keyboard"
}

# Waits until the dialog is gone and orvane's window has the keyboard back.
wait_dialog_closed() {
    wait_until dialog_is_closed || fail "the dialog did not close"
    wait_until has_keyboard "$FRAME" || fail "orvane's window did not take the keyboard back"
}

# Alt+letter, the mnemonic of a label or a button.
press_mnemonic() {
    xte "keydown Alt_L" "key $1" "keyup Alt_L"
}

# Replaces the text of the field that has the focus.
type_into_field() {
    local i
    xte "key End"
    for i in 1 2 3 4 5 6; do
        xte "key BackSpace"
    done
    xte "str $1"
}

# True when the two windows share no pixel.
windows_apart() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$(geometry "$1")"
    read -r bx by bw bh <<<"$(geometry "$2")"
    ((ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay))
}

# A checksum of what a window shows.
window_sum() {
    xwd -silent -id "$1" | md5sum
}

orvane_has_ended() {
    ended "$ORVANE_PID"
}

# Waits for orvane to end by itself and checks its exit code.
expect_orvane_exit() {
    wait_for_orvane_end "orvane did not end"
    expect "orvane's exit code" "$ORVANE_STATUS" "$1"
}

expect_orvane_running() {
    orvane_has_ended && fail "orvane has ended: $(cat "$ORVANE_LOG")"
    return 0
}

# A screenshot of the dialog window (see screenshot).
dialog_screenshot() {
    screenshot "$DIALOG" "$1"
}

# How many pixels of the image are pure red (the descriptive line's colour).
red_pixels() {
    pixels_of "$1" '#FF0000'
}

# shows_red_line NAME: the dialog's screenshot, kept as NAME, shows the
# descriptive line (it is painted a moment after the dialog maps).
shows_red_line() {
    [ "$(red_pixels "$(dialog_screenshot "$1")")" -gt 50 ]
}
