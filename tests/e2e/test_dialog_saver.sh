#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver-only settings dialog (template 270, system version 20): no memory
# fields, the delay clamped on Enter, the forced memory settings saved with
# it, Esc keeping nothing, Alt+T ending the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_dialog.sh"
e2e_begin
start_xvfb --dpi 96

#             version interval minimum bean enabled 8514 VGA EGA mono delay
write_profile 20      5        4096    1    1       1    1   1   1    300
start_orvane --window

open_dialog
xprop -id "$DIALOG" WM_NAME | grep -qF "\"$DIALOG_TITLE\"" || fail "the dialog's WM_NAME is not the template title"
wait_until shows_red_line screenshot-dialog-saver.png || fail "no red descriptive line in the dialog"
# Both templates are 228 units wide; 270 is 126 units high, 259 176, and a
# y unit (an eighth of a line) is about half an x unit (a quarter of a width).
read -r _ _ width height <<<"$(geometry "$DIALOG")"
((height * 100 < width * 65)) || fail "a ${width}x$height dialog is not the saver-only template"

# No memory field answers Alt+M; Tab goes from "Saver enabled" to the delay.
press_mnemonic m
xte "str 7"
xte "key Tab" "str 0" "key Return"
wait_dialog_closed
wait_until config_is saverDelay 15 || fail "Enter did not save the settings"
expect_config minimumSize 4096
expect_config beanCount 0
expect_config updateInterval 1
expect_config saverEnabled 1
expect_orvane_running

# Esc after edits: nothing saved.
saved=$(profile_sum)
open_dialog
xte "key space" "key Tab" "str 99999"
xte "key Escape"
wait_dialog_closed
profile_is() { [ "$(profile_sum)" = "$1" ]; }
holds_for 1 profile_is "$saved" || fail "Esc changed the profile"
expect_orvane_running

# Terminate after edits: exit code 0, nothing saved.
open_dialog
xte "key Tab" "str 99999"
press_mnemonic t
expect_orvane_exit 0
[ "$(profile_sum)" = "$saved" ] || fail "Terminate changed the profile"
echo "PASS"
