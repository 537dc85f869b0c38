#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The lock outlives the copy that holds it: copy A locks with i3lock (under
# python3-dbusmock's logind) and copy B waits for the saver; A ends (SIGTERM,
# then in a second round SIGKILL) and B takes the lock over: --status names
# the same locker, B's cover holds, a SIGKILL of the locker brings a new one,
# the screen (looked at every 50 ms, white only where the desktop shows)
# never shows the desktop, and logind's Unlock ends the adopted lock. A copy
# that ends locked with nobody after it says so and leaves the locker
# running; the next copy started takes that lock over.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_logind_desktop
store_config saverDelay=600
LOCKER_COLOUR=203040
store_system "LockCommand = i3lock -n -u -c $LOCKER_COLOUR"
claim_is() { [ "$(head -n1 "$XDG_RUNTIME_DIR/tessmir-hook@$DISPLAY" 2>/dev/null)" = "$1" ]; }
locked_by() { "$ORVANE_BIN" --status 2>/dev/null | grep -q "^lock: locked by 'i3lock .*' (pid $1)$"; }
# A locker left by a copy that ended is nobody's child: ended, it may stay
# a zombie until whoever adopts orphans here reaps it.
runs() { local state; state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ "$state" != Z* ]]; }
another_locker() { [ -n "$(locker_pid)" ] && [ "$(locker_pid)" != "$1" ] && locked_view; }

# start_waiting_copy NAME: a copy refused the saver; WAITING is its process.
start_waiting_copy() {
    start_orvane --log "$E2E_DIR/$1.err"
    WAITING=$ORVANE_PID
    wait_until grep -q 'leaves it to that one until it ends' "$E2E_DIR/$1.err" ||
        fail "the $1 copy did not say it waits: $(cat "$E2E_DIR/$1.err")"
}

# watch_screen SECONDS: screen_watch in the background, one look each 50 ms.
watch_screen() {
    "$TOOLS/screen_watch" "$1" 50 >"$E2E_DIR/watch" &
    WATCHER=$!
    stop_at_exit "$WATCHER"
    watching() { grep -q watching "$E2E_DIR/watch"; }
    wait_until watching || fail "the screen could not be watched"
}
# none_white: waits for the watch's end; LOOKS is how many it took.
none_white() {
    local white
    wait "$WATCHER" || fail "the screen could not be watched"
    read -r LOOKS white < <(tail -n1 "$E2E_DIR/watch")
    ((LOOKS >= 20)) || fail "only $LOOKS looks at the screen"
    [ "$white" = 0 ] || fail "the desktop showed in $white of $LOOKS looks"
}

# hand_over_locked SIGNAL FROM TO: FROM holds the lock; it ends with SIGNAL,
# TO takes the lock over and starts a new locker when the adopted one is
# killed; logind's Unlock then ends it.
hand_over_locked() {
    local adopted
    wait_until locked_view || fail "SIG$1: the first copy did not lock"
    adopted=$(locker_pid)
    watch_screen 12
    kill "-$1" "$2"
    wait_until claim_is "$3" || fail "SIG$1: process $3 did not take the display's saver"
    wait_until locked_by "$adopted" || fail "SIG$1: process $3 did not take the lock over: $("$ORVANE_BIN" --status)"
    wait_until ended "$2" || fail "SIG$1: process $2 did not end"
    kill -KILL "$adopted"
    wait_until another_locker "$adopted" || fail "SIG$1: the adopted locker, killed, was not started again: $("$ORVANE_BIN" --status)"
    none_white
    pass "SIG$1: process $3 took over the lock of locker $adopted and started $(locker_pid) when it was killed; $LOOKS looks, none of the desktop"
    adopted=$(locker_pid)
    session_signal Unlock
    wait_until desktop_shown || fail "SIG$1: logind's Unlock did not show the desktop"
    wait_until ended "$adopted" || fail "SIG$1: the locker still runs after Unlock"
    [ ! -e "$XDG_RUNTIME_DIR/tessmir-lock@$DISPLAY" ] || fail "SIG$1: the lock's record stayed after Unlock"
    pass "SIG$1: logind's Unlock ends the taken-over lock"
}

start_orvane --ready
first=$ORVANE_PID
start_waiting_copy second
second=$WAITING
"$ORVANE_BIN" --lock
hand_over_locked TERM "$first" "$second"

# The adopted lock's own locker is the one killed this time: the copy that
# took over watches the adopted one's replacement as its child.
start_waiting_copy third
third=$WAITING
session_signal Lock
hand_over_locked KILL "$second" "$third"

# left_locked NAME: the copy ORVANE_PID, alone on the display, locks and
# ends on SIGTERM; its locker stays, and a copy started after it (NAME)
# takes that lock over, and Unlock ends it.
left_locked() {
    local left
    session_signal Lock
    wait_until locked_view || fail "$1: the lone copy did not lock"
    left=$(locker_pid)
    stop_orvane "$2"
    runs "$left" || fail "$1: the locker ended with the copy that started it"
    # The server puts the locker's windows, shown through the shield, back
    # on the screen itself, however the copy ended.
    [ "$(screen_colour)" = "$LOCKER_COLOUR" ] || fail "$1: the locker does not show after SIG$2: $(screen_colour)"
    start_orvane --ready --log "$E2E_DIR/$1.err"
    wait_until locked_by "$left" || fail "$1: the next copy did not take the lock over: $("$ORVANE_BIN" --status)"
    session_signal Unlock
    wait_until desktop_shown || fail "$1: logind's Unlock did not end the lock taken over"
    wait_until ended "$left" || fail "$1: the left locker still runs after Unlock"
}
# The third copy took the saver over; the fourth started after it ended.
ORVANE_PID=$third
left_locked fourth KILL
pass "a lone copy ends locked: its locker stays; the next copy started takes it over, Unlock ends it"
left_locked fifth TERM
grep -q "lets go of the screen while it is locked: locker process [0-9]* keeps it locked" "$E2E_DIR/fourth.err" ||
    fail "the copy that ended locked did not say so: $(cat "$E2E_DIR/fourth.err")"
pass "a copy that ends locked says its locker keeps the screen locked"
