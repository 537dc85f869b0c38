#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The full settings dialog (template 259, the default system version), driven
# by keys alone: F10 opens it, mnemonics and Tab reach its fields, Enter keeps
# the clamped values, Esc keeps nothing, Alt+T ends the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_dialog.sh"
e2e_begin
start_xvfb --dpi 96

#             version interval minimum bean enabled 8514 VGA EGA mono delay
write_profile 10      5        4096    0    1       1    1   1   1    300
start_orvane --window

# Opening: the title, and the descriptive line drawn in red.
open_dialog
xprop -id "$DIALOG" WM_NAME | grep -qF "\"$DIALOG_TITLE\"" || fail "the dialog's WM_NAME is not the template title"
wait_until shows_red_line screenshot-dialog-full.png || fail "no red descriptive line in the dialog"

# The dialog stands beside orvane's window, which goes on ticking while the
# dialog is open but takes no input: neither F10 nor a double click on it (the
# pointer rests there) opens a second dialog.
windows_apart "$DIALOG" "$FRAME" || fail "the dialog covers orvane's window"
before=$(window_sum "$FRAME")
shows_other_than() { [ "$(window_sum "$1")" != "$2" ]; }
wait_until shows_other_than "$FRAME" "$before" || fail "orvane's clock stood still while the dialog was open"
xte "key F10" "mouseclick 1" "mouseclick 1"
one_dialog() { [ "$(dialog_count)" = 1 ]; }
holds_for 1 one_dialog || fail "input on orvane's window reached it while the dialog was open"

# Out-of-range values reach the record clamped: the memory fields through their
# mnemonics, the delay through Tab, which selects the text it enters.
press_mnemonic m
type_into_field 5
press_mnemonic u
type_into_field 0
xte "key Tab" "key Tab" "str 0" "key Return"
wait_dialog_closed
wait_until config_is minimumSize 128 || fail "Enter did not save the settings"
expect_config updateInterval 1
expect_config saverDelay 15
expect_config beanCount 0
expect_config saverEnabled 1
expect_orvane_running

# Esc after edits: the dialog closes and nothing is saved.
saved=$(profile_sum)
open_dialog
press_mnemonic m
type_into_field 7
xte "key Tab" "str 9"
xte "key Escape"
wait_dialog_closed
profile_is() { [ "$(profile_sum)" = "$1" ]; }
holds_for 1 profile_is "$saved" || fail "Esc changed the profile"
expect_orvane_running

# A label's mnemonic leaves the cursor after the field's text (128 becomes
# 1280). Check boxes by mnemonic and by Space; Enter in a field is Ok.
# Switching bean counting on with the interval untouched multiplies the
# interval by five.
open_dialog
press_mnemonic m
xte "str 0"
press_mnemonic b
xte "key Tab" "key Tab" "key Tab" "key space" "key Tab"
type_into_field 99999
xte "key Return"
wait_dialog_closed
wait_until config_is saverDelay 3600 || fail "Enter in the delay field did not save"
expect_config beanCount 1
expect_config updateInterval 5
expect_config saverEnabled 0
expect_config minimumSize 1280

# Terminate after edits: the program ends with exit code 0 and saves nothing.
saved=$(profile_sum)
open_dialog
press_mnemonic m
type_into_field 9999
press_mnemonic t
expect_orvane_exit 0
[ "$(profile_sum)" = "$saved" ] || fail "Terminate changed the profile"
echo "PASS"
