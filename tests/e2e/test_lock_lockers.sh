#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The lock with other lockers: a locker whose exit status 0 means unlocked
# lights the screen (xmessage -timeout, which exits 0); xsecurelock's window
# goes above the cover and logind's Unlock ends it; slock's window too, and
# a key typed shows its input colour over the cover; [System] LockAfter locks
# a screen that stayed dark that long, not before; a LockCommand that cannot
# be run is said on stderr when read and when a lock is due, and in
# --status, and the lock keeps the screen dark whatever input comes until
# logind unlocks it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_logind_desktop
# with_locker COMMAND [SETTING]...: orvane again, with that locker.
with_locker() {
    [ -z "$ORVANE_PID" ] || ended "$ORVANE_PID" || stop_orvane TERM
    store_config "saverDelay=${DELAY:-600}"
    store_system "LockCommand = $1" "${@:2}"
    start_orvane --ready
}
# The topmost window's line: its name, then its class.
top_window() { xwininfo -root -children | grep -E '^ +0x[0-9a-f]+ ' | head -n1; }
# The locker's window on top: the root's top-most child, or, once the locker
# holds the keyboard, moved into the cover's shield in the compositing
# overlay, above every window, where no root window is listed; orvane says it
# is up (its window over the cover, with the keyboard) only then.
on_top() {
    [[ "$(top_window)" == *"\"$1\""* ]] ||
        { [[ "$(top_window)" == *'"tessmir"'* ]] && "$ORVANE_BIN" --status | grep -q "^lock: locked by '$1"; }
}
unlocked() { "$ORVANE_BIN" --status | grep -q '^lock: unlocked'; }

with_locker "xmessage -timeout 3 -bg gray50 -name locker locked by a test"
"$ORVANE_BIN" --lock
wait_until on_top locker || fail "xmessage's window is not above the cover: $(top_window)"
! desktop_shown || fail "the desktop shows beside the locker"
wait_until unlocked || fail "the locker's exit 0 did not unlock: $("$ORVANE_BIN" --status)"
wait_until desktop_shown || fail "the screen was not lit after the locker's exit 0"
pass "a locker that exits 0 unlocks and lights the screen"

with_locker xsecurelock
"$ORVANE_BIN" --lock
wait_until on_top xsecurelock || fail "xsecurelock's window is not above the cover: $(top_window)"
holds_for 2 on_top xsecurelock || fail "the cover went above xsecurelock: $(top_window)"
session_signal Unlock
wait_until desktop_shown || fail "logind's Unlock did not end xsecurelock's lock"
pass "xsecurelock's window stays above the cover; logind's Unlock ends it"

# Debian gives slock the file capabilities cap_dac_override and
# cap_sys_resource (to keep the OOM killer off it); where the capability
# bounding set lacks one (a container), the kernel refuses to run it at all
# (EPERM, even for root), so a copy without them is run: the same program,
# which then only says it cannot keep the OOM killer off.
slock_command=slock
if ! slock -v >/dev/null 2>&1; then
    cp /usr/bin/slock "$E2E_DIR/slock"
    slock_command=$E2E_DIR/slock
    "$slock_command" -v >/dev/null 2>&1 || fail "neither slock nor a copy without its capabilities runs: $("$slock_command" -v 2>&1)"
    note "slock cannot be run here ($(slock -v 2>&1 | sed -n "s/.*: //p")); a copy without its file capabilities is"
fi
with_locker "$slock_command"
"$ORVANE_BIN" --lock
slock_up() { "$ORVANE_BIN" --status | grep -q "^lock: locked by '$slock_command' (pid [0-9]*)$"; }
wait_until slock_up || fail "slock's window did not come up over the cover: $("$ORVANE_BIN" --status) $(top_window)"
! desktop_shown || fail "the desktop shows beside slock"
# slock's colour for a password being typed, which only its own window shows.
slock_typing() { [ "$(screen_colour)" = 005577 ]; }
typed_into_slock() { xte 'key a' && slock_typing; }
wait_until typed_into_slock || fail "a key typed under slock does not show its input colour: $(screen_colour)"
session_signal Unlock
wait_until desktop_shown || fail "logind's Unlock did not end slock's lock"
wait_until unlocked || fail "logind's Unlock did not unlock slock's lock: $("$ORVANE_BIN" --status)"
pass "slock ($slock_command): its window over the cover shows what is typed; logind's Unlock ends it"

DELAY=2 with_locker "xmessage -bg gray50 -name locker locked after a while" "LockAfter = 15"
wait_within $((2 + E2E_SLACK)) screen_black || fail "the screen did not blank after the delay"
holds_for 5 screen_black || fail "something showed over the cover before LockAfter: $(top_window)"
"$ORVANE_BIN" --status | grep -q "^lock: unlocked" || fail "locked before LockAfter: $("$ORVANE_BIN" --status)"
wait_within $((15 + E2E_SLACK)) on_top locker || fail "LockAfter = 15 did not lock the dark screen"
session_signal Unlock
wait_until desktop_shown || fail "logind's Unlock did not end the LockAfter lock"
pass "LockAfter = 15: not locked 5 s into the blank, locked after 15 s"

with_locker "no-such-locker --now"
said() { grep -c "LockCommand 'no-such-locker --now' cannot be run: no-such-locker is not found on PATH" "$ORVANE_LOG"; }
[ "$(said)" = 1 ] || fail "the unrunnable locker was not said when read: $(cat "$ORVANE_LOG")"
"$ORVANE_BIN" --status | grep -qx "lock: cannot run 'no-such-locker --now': no-such-locker is not found on PATH" ||
    fail "the status does not say the locker cannot run: $("$ORVANE_BIN" --status)"
"$ORVANE_BIN" --lock
wait_until screen_black || fail "--lock did not darken the screen"
said_twice() { [ "$(said)" = 2 ]; }
wait_until said_twice || fail "the unrunnable locker was not said again when the lock was due: $(cat "$ORVANE_LOG")"
xte 'key a' 'mousemove 30 30'
"$ORVANE_BIN" --wake
holds_for 3 screen_black || fail "input or --wake lit a screen locked with no locker that could run"
session_signal Unlock
wait_until desktop_shown || fail "logind's Unlock did not light it"
[ "$(said)" = 2 ] || fail "the retries said it again: $(said) times"
pass "an unrunnable LockCommand: said when read and when due, in --status; the screen stays dark until Unlock"
