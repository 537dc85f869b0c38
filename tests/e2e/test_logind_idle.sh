#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# logind (python3-dbusmock's template on a private system bus): the session's
# idle hint goes true when the screen goes dark and false when it is lit; an
# inhibitor of idle in block mode, as `systemd-inhibit --what=idle` takes,
# holds the countdown past several delays and shows in --status, and once it
# is given back the screen blanks after the delay. A system bus that goes
# and comes back costs nothing. Without a system bus, or with one that has
# no logind, orvane says nothing about it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_logind_desktop
store_config saverDelay=4

start_orvane --ready
hints() { session_calls SetIdleHint | grep -o '\[<\(true\|false\)>\]' | tr -d '[]<>' | tr '\n' ' '; }
hinted() { [ "$(hints)" = "$1" ]; }
wait_within $((4 + E2E_SLACK)) screen_black || fail "the screen did not blank after the delay"
wait_until hinted "true " || fail "no idle hint when the screen went dark: '$(hints)'"
xte 'key a'
wait_within "$E2E_SLACK" screen_lit || fail "a key did not light the screen"
wait_until hinted "true false " || fail "the idle hint was not taken back when lit: '$(hints)'"
pass "idle hint: $(hints)"

# The inhibitor lives as long as its file descriptor, as with logind.
coproc INHIBITOR {
    /usr/bin/python3 -c '
import dbus, sys
manager = dbus.Interface(dbus.SystemBus().get_object("org.freedesktop.login1", "/org/freedesktop/login1"),
                         "org.freedesktop.login1.Manager")
fd = manager.Inhibit("idle", "reader", "reading a long page", "block").take()
print("held", flush=True)
sys.stdin.read()
'
}
stop_at_exit "$INHIBITOR_PID"
read -r -t 30 held <&"${INHIBITOR[0]}" && [ "$held" = held ] || fail "the inhibitor was not taken"
xte 'key a' # the countdown from the full delay, with the inhibitor in place
holds_for 12 screen_lit || fail "the screen blanked while an idle inhibitor held"
"$ORVANE_BIN" --status | grep -q $'^  logind\treader\treading a long page\t' ||
    fail "the status does not list the inhibitor: $("$ORVANE_BIN" --status)"
pass "an idle inhibitor held for 12 s with a 4 s delay and shows in --status"

exec {INHIBITOR[1]}>&-
since=$(now_ms)
wait_within $((4 + 2 + E2E_SLACK)) screen_black || fail "the screen did not blank after the inhibitor was given back"
pass "given back, the screen blanked $(($(now_ms) - since)) ms later"

# The system bus goes and comes back: the saver goes on without a word, and
# the next change of the screen reaches the new logind.
kill "$SYSTEM_BUS_PID" "$LOGIND_PID"
wait_until ended "$SYSTEM_BUS_PID" || fail "the system bus did not end"
relight
wait_within $((4 + E2E_SLACK)) screen_black || fail "no blank with the system bus gone"
relight
start_logind_mock
wait_within $((4 + E2E_SLACK)) screen_black || fail "no blank after the system bus came back"
wait_until hinted "true " || fail "the new logind was not told the screen went dark: '$(hints)'"
pass "the system bus lost and back: blanks went on, and the new logind hears the next one"
grep -qi "logind\|system bus\|login1" "$ORVANE_LOG" && fail "orvane spoke of logind: $(cat "$ORVANE_LOG")"

# No logind on the system bus, then no system bus at all: nothing said, and
# the saver blanks as ever.
for bus in "unix:path=$E2E_DIR/system_bus_none" ""; do
    stop_orvane TERM
    DBUS_SYSTEM_BUS_ADDRESS=$bus start_orvane --ready --log "$E2E_DIR/orvane-nobus.log"
    wait_within $((4 + E2E_SLACK)) screen_black || fail "no blank with DBUS_SYSTEM_BUS_ADDRESS='$bus'"
    xte 'key a'
    wait_within "$E2E_SLACK" screen_lit || fail "no light with DBUS_SYSTEM_BUS_ADDRESS='$bus'"
    [ ! -s "$E2E_DIR/orvane-nobus.log" ] || fail "orvane said something without logind: $(cat "$E2E_DIR/orvane-nobus.log")"
done
pass "without logind or a system bus, nothing said and the saver works"
