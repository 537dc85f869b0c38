#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The system bus that is not there when the battery's delays are wanted, or
# that goes and stays away longer than one look, is looked for again until
# it is back: UPower (python3-dbusmock's template) on a bus started after
# orvane, and again on one restarted after a long absence, is followed.
set -euo pipefail
if [ -z "${ORVANE_TEST_BUS:-}" ]; then
    ORVANE_TEST_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin

start_upower_mock() {
    /usr/bin/python3 -m dbusmock --system --template upower >"$E2E_DIR/upower.log" 2>&1 &
    UPOWER_PID=$!
    stop_at_exit "$UPOWER_PID"
    wait_until upower_answers || fail "the mock UPower did not start: $(cat "$E2E_DIR/upower.log")"
    gdbus call --system -d org.freedesktop.UPower -o /org/freedesktop/UPower \
        -m org.freedesktop.DBus.Properties.Set org.freedesktop.UPower OnBattery "<true>" >/dev/null
}
upower_answers() { gdbus introspect --system -d org.freedesktop.UPower -o /org/freedesktop/UPower >/dev/null 2>&1; }
power_is() { [ "$("$ORVANE_BIN" --status 2>/dev/null | sed -n 's/^power: //p')" = "$1" ]; }
status_power() { "$ORVANE_BIN" --status 2>/dev/null | sed -n 's/^power: //p'; }
UNKNOWN="unknown, as on mains: delay 30 s"
BATTERY="battery: delay 3 s, monitors off after 20 s dark"

# Where start_system_bus will listen, with nothing there yet.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$E2E_DIR/system_bus"
start_xvfb
store_config saverDelay=30
printf '\n[System]\nBatteryDelay = 3\nBatteryPowerOff = 20\n' >>"$PROFILE"
start_orvane --ready
wait_until power_is "$UNKNOWN" || fail "with no system bus the status says '$(status_power)'"
start_system_bus
start_upower_mock
wait_until power_is "$BATTERY" || fail "UPower on a bus started later was not followed: '$(status_power)'"
pass "a system bus started after orvane is found, and UPower on it followed"

# Away for longer than one look (10 s): looked for again, not given up.
kill "$UPOWER_PID" "$SYSTEM_BUS_PID"
wait_until ended "$SYSTEM_BUS_PID" || fail "the system bus did not end"
wait_until power_is "$UNKNOWN" || fail "the system bus gone, the status says '$(status_power)'"
holds_for 12 power_is "$UNKNOWN" || fail "with no system bus the status says '$(status_power)'"
rm -f "$E2E_DIR/system_bus"
start_system_bus
start_upower_mock
wait_until power_is "$BATTERY" || fail "UPower on a bus back after 12 s was not followed: '$(status_power)'"
pass "a system bus back after a long absence is found again, and UPower followed"
[ ! -s "$ORVANE_LOG" ] || fail "orvane said something: $(cat "$ORVANE_LOG")"
