#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A real locker (i3lock -n, in a colour of its own, without the ring that
# shows what is typed) started by orvane under
# logind's rules (python3-dbusmock's logind on a private system bus):
# `loginctl lock-session` (the session's Lock signal) blanks and starts the
# locker, whose window is seen above the cover; input, --wake, SetActive(false)
# and an Unlock signal from anyone but logind leave it locked; a locker killed
# with SIGKILL is started again with the desktop never shown in between
# (the screen looked at every 50 ms);
# logind's Unlock ends it and lights the screen; the locked hint follows.
# Before sleep the screen is locked before logind's delay is given back, and
# the delay is taken again after it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_logind_desktop
store_config saverDelay=600
LOCKER_COLOUR=203040
store_system "LockCommand = i3lock -n -u -c $LOCKER_COLOUR"
start_orvane --ready
# The backdrop's white ground: only the desktop has white on this screen.
hints() { session_calls SetLockedHint | grep -o '\[<\(true\|false\)>\]' | tr -d '[]<>' | tr '\n' ' '; }
hinted() { [ "$(hints)" = "$1" ]; }
still_locked() { holds_for 2 locked_view; }

"$ORVANE_BIN" --status | grep -qx "lock: unlocked; locker 'i3lock -n -u -c $LOCKER_COLOUR'" ||
    fail "the status does not name the locker: $("$ORVANE_BIN" --status)"

session_signal Lock
wait_until locked_view || fail "logind's Lock did not show the locker: $(screen_colour) $(pgrep -a i3lock) $("$ORVANE_BIN" --status)"
wait_until hinted "true " || fail "no locked hint: '$(hints)'"
"$ORVANE_BIN" --status | grep -q "^lock: locked by 'i3lock -n -u -c $LOCKER_COLOUR' (pid $(locker_pid))$" ||
    fail "the status does not say locked: $("$ORVANE_BIN" --status)"
pass "lock-session: dark, i3lock's window on top, locked hint, --status says so"

first=$(locker_pid)
xte 'key a' 'key Return' 'mousemove 20 20'
"$ORVANE_BIN" --wake
gdbus call --session -d org.freedesktop.ScreenSaver -o /org/freedesktop/ScreenSaver \
    -m org.freedesktop.ScreenSaver.SetActive false >/dev/null
gdbus call --session -d org.freedesktop.ScreenSaver -o /org/freedesktop/ScreenSaver \
    -m org.freedesktop.ScreenSaver.SimulateUserActivity >/dev/null
# A signal any program on the system bus sends straight to orvane.
/usr/bin/python3 - "$ORVANE_PID" "$LOGIND_SESSION" <<'PY'
import dbus, sys
bus = dbus.SystemBus()
daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"), "org.freedesktop.DBus")
for name in daemon.ListNames():
    if name.startswith(":") and daemon.GetConnectionUnixProcessID(name) == int(sys.argv[1]):
        message = dbus.lowlevel.SignalMessage(sys.argv[2], "org.freedesktop.login1.Session", "Unlock")
        message.set_destination(name)
        bus.send_message(message)
bus.flush()
PY
still_locked || fail "input, --wake, SetActive(false), SimulateUserActivity or a stranger's Unlock ended the lock: $(screen_colour) $(screen_max) $("$ORVANE_BIN" --status)"
[ "$(locker_pid)" = "$first" ] || fail "the locker was replaced: $first -> $(locker_pid)"
pass "input, --wake, SetActive(false), SimulateUserActivity and a stranger's Unlock leave it locked"

"$TOOLS/screen_watch" 3 50 >"$E2E_DIR/watch" &
watcher=$!
stop_at_exit "$watcher"
watching() { grep -q watching "$E2E_DIR/watch"; }
wait_until watching || fail "the screen could not be watched"
kill -KILL "$first"
wait "$watcher" || fail "the screen could not be watched"
read -r looks white < <(tail -n1 "$E2E_DIR/watch")
((looks >= 10)) || fail "only $looks looks at the screen in 3 s"
[ "$white" = 0 ] || fail "the desktop showed in $white of $looks looks after the locker was killed"
back() { [ -n "$(locker_pid)" ] && [ "$(locker_pid)" != "$first" ] && locked_view; }
wait_until back || fail "the killed locker was not started again"
pass "SIGKILL: i3lock started again; $looks looks at the screen in 3 s (one each 50 ms and its read), none of the desktop"

running=$(locker_pid)
session_signal Unlock
wait_until screen_lit || fail "logind's Unlock did not light the screen"
wait_until desktop_shown || fail "logind's Unlock did not show the desktop"
wait_until ended "$running" || fail "the locker still runs after logind's Unlock: $(ps -p "$running" -o pid,stat,args)"
wait_until hinted "true false " || fail "the locked hint was not taken back: '$(hints)'"
pass "logind's Unlock ends the locker and lights the screen"

"$ORVANE_BIN" --lock
wait_until locked_view || fail "orvane --lock did not lock"
session_signal Unlock
wait_until desktop_shown || fail "the Unlock after --lock did not show the desktop"
pass "--lock locks; Unlock ends it"

# Sleep: the delay orvane took at the start is given back only once the
# locker is up.
delays() { logind_mock_inhibitors | grep -c "'sleep', 'orvane', 'blank and lock the screen before sleep', 'delay'" || true; }
logind_mock_inhibitors() {
    gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m org.freedesktop.login1.Manager.ListInhibitors
}
[ "$(delays)" = 1 ] || fail "no delay for sleep: $(logind_mock_inhibitors)"
sleep_signal() {
    gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m org.freedesktop.DBus.Mock.EmitSignal \
        org.freedesktop.login1.Manager PrepareForSleep b "[<$1>]" >/dev/null
}
sleep_signal true
no_delay() { [ "$(delays)" = 0 ]; }
wait_until no_delay || fail "the delay for sleep was never given back"
locked_view || fail "the delay for sleep was given back before the screen was locked: $(screen_colour)"
sleep_signal false
one_delay() { [ "$(delays)" = 1 ]; }
wait_until one_delay || fail "the delay for sleep was not taken again after it"
still_locked || fail "the screen did not stay locked after sleep"
pass "sleep: locked before the delay was given back; the delay taken again after"
session_signal Unlock
wait_until desktop_shown || fail "the last Unlock did not show the desktop"
