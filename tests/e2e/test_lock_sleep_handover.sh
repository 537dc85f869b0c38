#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The coming sleep's hand-over to the locker (XSS_SLEEP_LOCK_FD), under the
# mock logind, with a white desktop read back every 20 ms (screen_watch) and
# windows raising themselves over the lock: i3lock and xsecurelock are given
# the descriptor and close it once locked, and the delay is given back over
# their window; a locker with no window that closes it lets the sleep go at
# its close over the cover; one that keeps it open, and one that exits (its
# exit closing it), hold the sleep until the wait runs out with the cover on
# top. Once the sleep has covered the desktop the screen never shows white;
# orvane says each time why the sleep went on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
WHITE="$TOOLS/white_window"
FAKE="$TOOLS/sleep_lock_locker"
for tool in "$WHITE" "$FAKE" "$TOOLS/screen_watch"; do
    [ -x "$tool" ] || fail "$tool is not built"
done
e2e_begin
start_logind_desktop
LOCKER_COLOUR=203040

with_locker() {
    [ -z "$ORVANE_PID" ] || ended "$ORVANE_PID" || stop_orvane TERM
    store_config saverDelay=600
    store_system "LockCommand = $1"
    start_orvane --ready
    wait_until one_delay || fail "no delay for sleep with $1: $(inhibitors)"
}
status() { "$ORVANE_BIN" --status; }
unlock() {
    session_signal Unlock
    wait_until desktop_shown || fail "logind's Unlock did not show the desktop: $(status)"
}
inhibitors() {
    gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m org.freedesktop.login1.Manager.ListInhibitors
}
delays() { inhibitors | grep -o "'blank and lock the screen before sleep', 'delay'" | wc -l; }
no_delay() { [ "$(delays)" = 0 ]; }
one_delay() { [ "$(delays)" = 1 ]; }
sleep_signal() {
    gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m org.freedesktop.DBus.Mock.EmitSignal \
        org.freedesktop.login1.Manager PrepareForSleep b "[<$1>]" >/dev/null
}
# Why orvane last let a sleep go on, as it says.
sleep_cause() { sed -n 's/^tessmir: the coming sleep goes on: //p' "$ORVANE_LOG" | tail -n1; }
BY_WINDOW="the locker's window is up"
BY_CLOSE="the locker closed XSS_SLEEP_LOCK_FD, the cover on top"
BY_WAIT="the wait for the locker ran out, the cover on top"

# sleep_under_watch: the coming sleep; once the desktop is gone, the screen
# read every 20 ms for 6 s and windows raising themselves every 20 ms.
sleep_under_watch() {
    sleep_signal true
    wait_until covered || fail "the coming sleep did not cover the desktop: $(status)"
    "$TOOLS/screen_watch" 6 20 >"$E2E_DIR/watch" &
    WATCH_PID=$!
    stop_at_exit "$WATCH_PID"
    wait_until grep -q watching "$E2E_DIR/watch" || fail "the screen could not be watched"
    RAISERS=()
    local kind
    for kind in above override; do
        "$WHITE" "$kind" every 20 &
        RAISERS+=($!)
        stop_at_exit $!
    done
}
covered() { ! desktop_shown; }
# no_desktop_seen WHAT: the watch's end; fails if any read showed white.
no_desktop_seen() {
    local raiser
    wait "$WATCH_PID" || fail "the screen could not be watched"
    forget_process "$WATCH_PID"
    for raiser in "${RAISERS[@]}"; do stop_process TERM "$raiser"; done
    read -r LOOKS WHITE_LOOKS < <(tail -n1 "$E2E_DIR/watch")
    ((LOOKS >= 10)) || fail "only $LOOKS looks at the screen: $1"
    [ "$WHITE_LOOKS" = 0 ] || fail "the desktop showed in $WHITE_LOOKS of $LOOKS looks: $1"
}
after_sleep() {
    sleep_signal false
    wait_until one_delay || fail "the delay for sleep was not taken again"
    unlock
}
# The descriptor orvane gave the running locker $1, and whether the locker
# (or any of its children) still has it open.
given_fd() { tr '\0' '\n' <"/proc/$1/environ" | sed -n 's/^XSS_SLEEP_LOCK_FD=//p'; }
fd_open() { [ -e "/proc/$1/fd/$2" ] || { pgrep -P "$1" | while read -r c; do [ -e "/proc/$c/fd/$2" ] && echo x; done | grep -q x; }; }

# Real lockers: each is given the descriptor, closes it once locked, and the
# sleep goes on over its window.
for locker in "i3lock -n -u -c $LOCKER_COLOUR" xsecurelock; do
    with_locker "$locker"
    sleep_under_watch
    wait_until no_delay || fail "the delay for sleep was never given back with $locker"
    status | grep -q "^lock: locked by '$locker'" || fail "the delay was given back before $locker was up: $(status)"
    cause=$(sleep_cause)
    [ "$cause" = "$BY_WINDOW" ] || [ "$cause" = "$BY_CLOSE" ] || fail "with $locker the sleep went on because '$cause'"
    no_desktop_seen "sleep with $locker"
    pid=$(locker_pid) || fail "$locker does not run: $(status)"
    fd=$(given_fd "$pid")
    [ -n "$fd" ] || fail "$locker was given no XSS_SLEEP_LOCK_FD"
    closed() { ! fd_open "$pid" "$fd"; }
    wait_until closed || fail "$locker keeps XSS_SLEEP_LOCK_FD $fd open"
    after_sleep
    pass "$locker: given XSS_SLEEP_LOCK_FD $fd and closed it; the sleep went on ($cause), $LOOKS looks, none white"
done

with_locker "$FAKE close"
sleep_under_watch
wait_until no_delay || fail "the delay for sleep was never given back when the locker closed its descriptor"
grep -q "sleep_lock_locker: XSS_SLEEP_LOCK_FD [0-9]* is open" "$ORVANE_LOG" || fail "the locker got no open descriptor: $(cat "$ORVANE_LOG")"
[ "$(sleep_cause)" = "$BY_CLOSE" ] || fail "the sleep went on because '$(sleep_cause)', not the close"
status | grep -q "^lock: locked; starting '$FAKE close'" || fail "--status does not say the locker starts: $(status)"
no_desktop_seen "sleep with a locker that closes its descriptor and never maps"
after_sleep
pass "a locker with no window that closes XSS_SLEEP_LOCK_FD: the sleep goes on at the close over the cover, $LOOKS looks, none white"

for mode in keep exit; do
    with_locker "$FAKE $mode"
    sleep_under_watch
    # The wait is SLEEP_WAIT_MS (3 s) from the signal: a second of it is
    # safely within, however slow this machine.
    holds_for 1 one_delay || fail "the sleep went on at once with a locker that does '$mode': $(sleep_cause)"
    wait_until no_delay || fail "the delay for sleep was never given back with a locker that does '$mode'"
    [ "$(sleep_cause)" = "$BY_WAIT" ] || fail "with a locker that does '$mode' the sleep went on because '$(sleep_cause)'"
    no_desktop_seen "sleep with a locker that does '$mode' and never maps"
    after_sleep
    pass "a locker with no window that does '$mode' with XSS_SLEEP_LOCK_FD: the sleep waits until the cover is on top after the wait, $LOOKS looks, none white"
done
