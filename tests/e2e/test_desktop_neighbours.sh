#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orvane beside the services Debian's desktops start, on a private session
# bus: xfce4-power-manager and lxqt-powermanagement before and after it leave
# org.freedesktop.ScreenSaver to orvane and a film's hold keeps the screen lit
# past the delay; mate-screensaver before it is told of as a second saver, its
# blank window holds nothing and --status says the screen is dark by it, and
# orvane's cover comes up beneath it; light-locker (on a mock logind) owning
# the name first: orvane says who owns it, --status finds orvane through its
# own name and names the owner, and when light-locker is killed mid-film
# orvane owns the name within a second and the film, holding again, stays
# lit; light-locker started after orvane finds the name taken.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
FILM="$ORVANE_SOURCE/tests/tools/film_player.py"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=6
export NO_AT_BRIDGE=1 # no accessibility bus for the GTK services

owner_of() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetNameOwner "$1" 2>/dev/null | sed -E "s/^\('([^']*)',\)$/\1/"; }
pid_of_name() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null | sed -E 's/^\(uint32 ([0-9]+),\)$/\1/'; }
name_owned() { [ -n "$(owner_of "$1")" ]; }
orvane_owns_screensaver() { [ "$(pid_of_name org.freedesktop.ScreenSaver)" = "$ORVANE_PID" ]; }
status_says() { "$ORVANE_BIN" --status 2>&1 | grep -q -- "$1"; }
said() { grep -q -- "$1" "$ORVANE_LOG"; }

# start_film: the film player; FILM_PID, its holds in film.out.
start_film() {
    /usr/bin/python3 "$FILM" >"$E2E_DIR/film.out" 2>&1 &
    FILM_PID=$!
    stop_at_exit "$FILM_PID"
}
film_held_by() { tail -1 "$E2E_DIR/film.out" | grep -Eq "^$1 [0-9]+$"; }

# start_service NAME COMMAND...: SERVICE_PID.
start_service() {
    "${@:2}" >"$E2E_DIR/$1.log" 2>&1 &
    SERVICE_PID=$!
    stop_at_exit "$SERVICE_PID"
}

# A power manager before and after orvane, with a film held past the delay.
power_manager_beside() { # NAME NAME_ON_BUS COMMAND...
    local name=$1 busname=$2 order
    shift 2
    for order in before after; do
        [ "$order" = after ] && start_orvane --ready
        start_service "$name" "$@"
        wait_until name_owned "$busname" || fail "$name did not take $busname: $(cat "$E2E_DIR/$name.log")"
        [ "$order" = before ] && start_orvane --ready
        wait_until orvane_owns_screensaver || fail "orvane did not take org.freedesktop.ScreenSaver beside $name ($order)"
        start_film
        wait_until film_held_by ":[0-9.]+" || fail "the film got no hold beside $name: $(cat "$E2E_DIR/film.out")"
        holds_for 12 screen_lit || fail "the film's screen blanked beside $name ($order)"
        status_says "holds: 1" || fail "--status does not list the film's hold beside $name"
        said "two screen savers" && fail "orvane took $name for a second saver"
        pass "$name started $order orvane: orvane owns the name, the film stays lit past the delay"
        stop_process TERM "$FILM_PID"
        stop_process TERM "$SERVICE_PID"
        stop_orvane TERM
    done
}
power_manager_beside xfce4-power-manager org.xfce.PowerManager xfce4-power-manager --no-daemon
power_manager_beside lxqt-powermanagement org.lxqt.lxqt-powermanagement lxqt-powermanagement

# mate-screensaver first: a second saver; its blank is no hold, and orvane's
# cover comes up beneath its window.
start_service mate-screensaver mate-screensaver --no-daemon
MATE_PID=$SERVICE_PID
wait_until name_owned org.mate.ScreenSaver || fail "mate-screensaver did not start: $(cat "$E2E_DIR/mate-screensaver.log")"
start_orvane --ready
wait_until orvane_owns_screensaver || fail "orvane did not take org.freedesktop.ScreenSaver beside mate-screensaver"
wait_until said "two screen savers run on this desktop, mate-screensaver" || fail "orvane did not say two savers run"
expect "times orvane said it" "$(grep -c "two screen savers" "$ORVANE_LOG")" 1
mate-screensaver-command --activate >/dev/null
mate_window() { xwininfo -root -children | grep -m1 '"mate-screensaver": ("mate-screensaver"' | awk '{print $1}'; }
wait_until status_says "screen: dark by mate-screensaver" || fail "--status does not say mate-screensaver darkens the screen"
status_says "(held)" && fail "mate-screensaver's blank window counts as a hold"
pass "mate-screensaver's blank holds nothing; --status: dark by mate-screensaver"
top_window() { xwininfo -root -children | sed -n '/children:/{n;p}' | awk '{print $1}'; }
cover_beneath() { cover_shown && [ "$(top_window)" = "$(mate_window)" ]; }
wait_until cover_beneath || fail "orvane's cover did not come up beneath mate-screensaver's window"
holds_for 3 cover_beneath || fail "orvane's cover climbed over mate-screensaver's window"
pass "orvane blanked beneath mate-screensaver's window and stays there"
stop_orvane TERM
stop_process TERM "$MATE_PID"
xte 'key a'

# light-locker needs logind's session and LightDM's session path.
start_logind_mock
logind_mock AddMethod org.freedesktop.login1.Manager GetSessionByPID u o \
    "ret = '/org/freedesktop/login1/session/$XDG_SESSION_ID'" >/dev/null
export XDG_SESSION_PATH=/org/freedesktop/DisplayManager/Session0
start_service light-locker light-locker
LOCKER_PID=$SERVICE_PID
light_locker_owns() { [ "$(pid_of_name org.freedesktop.ScreenSaver)" = "$LOCKER_PID" ]; }
wait_until light_locker_owns || fail "light-locker did not take org.freedesktop.ScreenSaver: $(cat "$E2E_DIR/light-locker.log")"
start_orvane --ready
wait_until said "light-locker (pid $LOCKER_PID) owns org.freedesktop.ScreenSaver" || fail "orvane did not say who owns the name"
wait_until status_says "org.freedesktop.ScreenSaver: owned by light-locker (pid $LOCKER_PID), not orvane" ||
    fail "--status did not find orvane or name the owner: $("$ORVANE_BIN" --status 2>&1)"
said "two screen savers run on this desktop, light-locker" || fail "orvane did not say two savers run"
pass "light-locker first: orvane says who owns the name, --status finds orvane and names light-locker"
start_film
wait_until film_held_by ":[0-9.]+" || fail "the film got no hold from light-locker: $(cat "$E2E_DIR/film.out")"
xte 'key a' # the countdown starts afresh as the name changes hands
stop_process KILL "$LOCKER_PID"
killed=$(now_ms)
wait_within 1 orvane_owns_screensaver || fail "orvane did not own the name within a second of light-locker's end"
owned_after=$(($(now_ms) - killed))
wait_until said "came free: the saver owns it now" || fail "orvane did not say it owns the name now"
film_on_orvane() { film_held_by "$(owner_of org.orvane.Saver)"; }
wait_until film_on_orvane || fail "the film did not hold orvane: $(cat "$E2E_DIR/film.out")"
holds_for 12 screen_lit || fail "the film's screen blanked after light-locker ended"
pass "light-locker killed mid-film: orvane owned the name after $owned_after ms and the film stays lit"
stop_process TERM "$FILM_PID"

# light-locker after orvane: the name stays orvane's.
start_service light-locker light-locker
LOCKER_PID=$SERVICE_PID
holds_for 3 orvane_owns_screensaver || fail "light-locker took the name from orvane"
start_film
wait_until film_held_by "$(owner_of org.orvane.Saver)" || fail "the film got no hold from orvane"
holds_for 12 screen_lit || fail "the film's screen blanked with light-locker started after orvane"
pass "light-locker after orvane: orvane keeps the name and the film stays lit"
