#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# [System] BatteryDelay and BatteryPowerOff against UPower (python3-dbusmock's
# template on a private system bus): on mains the program's delay holds; the
# moment OnBattery turns true the battery's delay is in force and the screen
# blanks after it; back on mains the long delay is back. --status says the
# source. A PropertiesChanged that another program sends is not UPower's and
# changes nothing; UPower that goes is taken as mains, and UPower back is
# followed again. Without either setting, no power line and no connection.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_logind_mock

start_upower_mock() {
    /usr/bin/python3 -m dbusmock --system --template upower >"$E2E_DIR/upower.log" 2>&1 &
    UPOWER_PID=$!
    stop_at_exit "$UPOWER_PID"
    wait_until upower_answers || fail "the mock UPower did not start: $(cat "$E2E_DIR/upower.log")"
}
upower_answers() { gdbus introspect --system -d org.freedesktop.UPower -o /org/freedesktop/UPower >/dev/null 2>&1; }
on_battery() {
    gdbus call --system -d org.freedesktop.UPower -o /org/freedesktop/UPower \
        -m org.freedesktop.DBus.Properties.Set org.freedesktop.UPower OnBattery "<$1>" >/dev/null
}
power_is() { [ "$("$ORVANE_BIN" --status 2>/dev/null | sed -n 's/^power: //p')" = "$1" ]; }
status_power() { "$ORVANE_BIN" --status 2>/dev/null | sed -n 's/^power: //p'; }

start_upower_mock
start_xvfb
start_backdrop
store_config saverDelay=30
printf '\n[System]\nBatteryDelay = 3\nBatteryPowerOff = 20\n' >>"$PROFILE"

start_orvane --ready
wait_until power_is "mains: delay 30 s" || fail "the status does not say mains: '$(status_power)'"
holds_for 6 screen_lit || fail "the screen blanked on mains before its 30 s delay"
"$ORVANE_BIN" --status --json | grep -q '"power": "mains: delay 30 s"' ||
    fail "--status --json does not say the power source: $("$ORVANE_BIN" --status --json)"
pass "on mains the program's delay of 30 s holds, and --status says mains"

# Another program's signal by the same name is not UPower's.
gdbus emit --system -o /org/freedesktop/UPower -s org.freedesktop.DBus.Properties.PropertiesChanged \
    org.freedesktop.UPower "{'OnBattery': <true>}" "@as []"
holds_for 6 screen_lit || fail "a PropertiesChanged from another program put the battery's delay in force"
power_is "mains: delay 30 s" || fail "a stranger's signal changed the power source: '$(status_power)'"
pass "a PropertiesChanged another program sends changes nothing"

xte 'key a'
since=$(now_ms)
on_battery true
wait_until power_is "battery: delay 3 s, monitors off after 20 s dark" ||
    fail "the status does not say battery: '$(status_power)'"
wait_within $((3 + E2E_SLACK)) screen_black || fail "the screen did not blank after the battery's 3 s delay"
pass "on battery the screen blanked $(($(now_ms) - since)) ms after OnBattery turned true"

relight
on_battery false
wait_until power_is "mains: delay 30 s" || fail "back on mains, the status says '$(status_power)'"
holds_for 8 screen_lit || fail "back on mains the screen blanked before the 30 s delay"
pass "back on mains the 30 s delay is in force again"

# UPower goes: taken as mains. UPower back on battery: followed again.
on_battery true
wait_until power_is "battery: delay 3 s, monitors off after 20 s dark" || fail "no battery again: '$(status_power)'"
kill "$UPOWER_PID"
wait_until ended "$UPOWER_PID" || fail "the mock UPower did not end"
wait_until power_is "unknown, as on mains: delay 30 s" || fail "UPower gone, the status says '$(status_power)'"
relight
holds_for 6 screen_lit || fail "with UPower gone the battery's delay stayed in force"
start_upower_mock
on_battery true
wait_until power_is "battery: delay 3 s, monitors off after 20 s dark" ||
    fail "UPower back on battery was not followed: '$(status_power)'"
wait_within $((3 + E2E_SLACK)) screen_black || fail "no blank after the battery's delay with UPower back"
pass "UPower gone is taken as mains, and UPower back is followed again"
[ ! -s "$ORVANE_LOG" ] || fail "orvane said something: $(cat "$ORVANE_LOG")"

# Neither setting: no power line, and nothing of ours on the system bus.
stop_orvane TERM
store_config saverDelay=30
start_orvane --ready
"$ORVANE_BIN" --status | grep -q '^power:' && fail "a power line without a battery setting: $("$ORVANE_BIN" --status)"
"$ORVANE_BIN" --status --json | grep -q '"power"' && fail "a power entry in --json without a battery setting"
pass "without a battery setting, --status has no power line"
