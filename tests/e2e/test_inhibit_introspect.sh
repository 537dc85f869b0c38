#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What D-Bus browsers and generated proxies read before they call: `gdbus
# introspect` and `busctl --user introspect` list the service's methods and
# signal with their arguments on both object paths, and `/` lists the nodes
# below it; org.freedesktop.DBus.Peer answers Ping and GetMachineId; a
# dbus-python proxy, which introspects before its first call, inhibits,
# reads the status and gives the hold back with nothing logged.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
# Debian's own interpreter: python3-dbus installs there, whatever else is first on PATH.
DEBIAN_PYTHON=/usr/bin/python3
e2e_begin
start_xvfb
store_config saverDelay=60
start_orvane --ready
wait_until bus_name_owned org.freedesktop.ScreenSaver || fail "orvane did not take org.freedesktop.ScreenSaver"

# has FILE TEXT...: every TEXT is a line of FILE, blanks at either end aside.
has() {
    local file=$1 text
    shift
    for text; do
        sed 's/^ *//; s/ *$//' "$file" | grep -qxF -- "$text" || fail "$file lacks '$text': $(cat "$file")"
    done
}

for path in /org/freedesktop/ScreenSaver /ScreenSaver; do
    gdbus introspect --session --dest org.freedesktop.ScreenSaver --object-path "$path" >"$E2E_DIR/gdbus.out" \
        || fail "gdbus introspect failed on $path"
    has "$E2E_DIR/gdbus.out" "interface org.freedesktop.ScreenSaver {" \
        "Inhibit(in  s application_name," "in  s reason_for_inhibit," "out u cookie);" \
        "UnInhibit(in  u cookie);" "SetActive(in  b e," "GetSessionIdleTime(out u seconds);" \
        "SimulateUserActivity();" "ActiveChanged(b active);" "interface org.orvane.Saver {" \
        "out a(ssssub) holds);" "Settings(out a(ss) settings);" "interface org.freedesktop.DBus.Peer {"
done
pass "gdbus introspect lists the methods, arguments and signal on both paths"
gdbus introspect --session --dest org.freedesktop.ScreenSaver --object-path / --recurse >"$E2E_DIR/tree.out" \
    || fail "gdbus introspect --recurse failed on /"
has "$E2E_DIR/tree.out" "node /org/freedesktop/ScreenSaver {" "node /ScreenSaver {"
pass "/ lists both objects below it"

if command -v busctl >/dev/null; then
    busctl --user introspect org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver >"$E2E_DIR/busctl.out" \
        || fail "busctl introspect failed: $(cat "$E2E_DIR/busctl.out")"
    grep -Eq '^\.Inhibit +method +ss +u ' "$E2E_DIR/busctl.out" || fail "busctl shows no Inhibit(ss) u: $(cat "$E2E_DIR/busctl.out")"
    grep -Eq '^\.ActiveChanged +signal +b ' "$E2E_DIR/busctl.out" || fail "busctl shows no ActiveChanged(b)"
    pass "busctl --user introspect shows Inhibit and ActiveChanged"
else
    note "no busctl here; its look skipped"
fi

peer="gdbus call --session --dest org.freedesktop.ScreenSaver --object-path / --method org.freedesktop.DBus.Peer"
expect "Ping on /" "$($peer.Ping)" "()"
expect "GetMachineId" "$($peer.GetMachineId)" "('$(cat /etc/machine-id 2>/dev/null || cat /var/lib/dbus/machine-id)',)"

"$DEBIAN_PYTHON" - >"$E2E_DIR/proxy.out" 2>"$E2E_DIR/proxy.err" <<'PY' || fail "the dbus-python proxy failed: $(cat "$E2E_DIR/proxy.err")"
import dbus
bus = dbus.SessionBus()
proxy = bus.get_object("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver")
saver = dbus.Interface(proxy, "org.freedesktop.ScreenSaver")
cookie = saver.Inhibit("proxy-test", "reading")
blanked, seconds, holds = proxy.Status(dbus_interface="org.orvane.Saver")
print([str(hold[1]) for hold in holds])
saver.UnInhibit(cookie)
print(bool(saver.GetActive()))
PY
expect "the proxy's view" "$(cat "$E2E_DIR/proxy.out")" "['proxy-test']
False"
expect "what the proxy logged" "$(cat "$E2E_DIR/proxy.err")" ""
