#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# org.freedesktop.ScreenSaver on a private session bus: an inhibitor held by a
# client that keeps its connection holds a 6-second delay well past it; killed
# with -9, its hold goes and the screen blanks within the delay; UnInhibit does
# the same without the kill; cookies are distinct and non-zero and an unknown
# one changes nothing. SetActive(true) blanks, a key restores, and
# ActiveChanged is seen for both.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
INHIBITOR="$TOOLS/bus_inhibitor"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=6
BUS="dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver /org/freedesktop/ScreenSaver"
dbus-monitor --session "type='signal',interface='org.freedesktop.ScreenSaver',member='ActiveChanged'" \
    >"$E2E_DIR/signals" 2>/dev/null &
MONITOR_PID=$!
stop_at_exit "$MONITOR_PID"
start_orvane --ready
wait_until bus_name_owned org.freedesktop.ScreenSaver || fail "orvane did not take org.freedesktop.ScreenSaver"

# start_inhibitor APPLICATION REASON OUT: an inhibitor whose stdin is a FIFO
# the test writes to through descriptor 7 and whose answers go to OUT; waits
# for its first cookie. INHIBITOR_PID names it.
mkfifo "$E2E_DIR/player.in"
start_inhibitor() {
    "$INHIBITOR" "$1" "$2" <"$E2E_DIR/player.in" >"$3" &
    INHIBITOR_PID=$!
    stop_at_exit "$INHIBITOR_PID"
    exec 7>"$E2E_DIR/player.in"
    wait_until test -s "$3" || fail "$1 got no cookie"
}

start_inhibitor mpv "Playing video" "$E2E_DIR/player.out"
PLAYER_PID=$INHIBITOR_PID
echo inhibit >&7
two_lines() { [ "$(wc -l <"$E2E_DIR/player.out")" -ge 2 ]; }
wait_until two_lines || fail "the player got no second cookie"
c1=$(sed -n 1p "$E2E_DIR/player.out")
c2=$(sed -n 2p "$E2E_DIR/player.out")
[ "$c1" != 0 ] && [ "$c2" != 0 ] && [ "$c1" != "$c2" ] || fail "cookies '$c1' and '$c2' are not distinct and non-zero"
pass "cookies $c1 and $c2 are distinct and non-zero"
echo "uninhibit 999999" >&7 # unknown: both holds stay
holds_for 15 screen_lit || fail "the screen blanked while a player held it"
$BUS org.orvane.Saver.Status | grep -q '"Playing video"' || fail "the status does not list the player's hold"
pass "held well past the 6-second delay; the status lists the hold"

stop_process KILL "$PLAYER_PID"
exec 7>&-
killed=$(now_ms)
wait_within $((6 + E2E_SLACK)) screen_black || fail "the screen did not blank after the player was killed"
pass "blank $(($(now_ms) - killed)) ms after the player was killed"
xte 'key a'
wait_within "$E2E_SLACK" screen_lit || fail "a key did not light the screen"

# UnInhibit gives the hold back without leaving the bus.
start_inhibitor talk "Presenting" "$E2E_DIR/talk.out"
TALK_PID=$INHIBITOR_PID
holds_for 10 screen_lit || fail "the screen blanked while the presenter held it"
echo "uninhibit $(head -1 "$E2E_DIR/talk.out")" >&7
given_back=$(now_ms)
wait_within $((6 + E2E_SLACK)) screen_black || fail "the screen did not blank after UnInhibit"
ended "$TALK_PID" && fail "the presenter left the bus"
pass "blank $(($(now_ms) - given_back)) ms after UnInhibit, the presenter still connected"
exec 7>&-
xte 'key a'
wait_within "$E2E_SLACK" screen_lit || fail "a key did not light the screen"

# SetActive(true): blanked at once, a key restores, both signalled.
asked=$(now_ms)
$BUS org.freedesktop.ScreenSaver.SetActive boolean:true >/dev/null
wait_within "$E2E_SLACK" screen_black || fail "SetActive(true) did not blank"
pass "SetActive(true) blank seen $(($(now_ms) - asked)) ms after the call"
$BUS org.freedesktop.ScreenSaver.GetActive | grep -q 'boolean true' || fail "GetActive is not true while blank"
xte 'key a'
wait_within "$E2E_SLACK" screen_lit || fail "a key did not light the screen after SetActive(true)"
signals() { [ "$(grep -A1 ActiveChanged "$E2E_DIR/signals" | grep -c "boolean $1")" -ge "$2" ]; }
wait_until signals true 3 || fail "ActiveChanged(true) was not sent for every blank"
wait_until signals false 3 || fail "ActiveChanged(false) was not sent for every restore"
pass "ActiveChanged seen for every blank and restore"
stop_process TERM "$MONITOR_PID"
