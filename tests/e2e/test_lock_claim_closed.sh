#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The display's claim fails closed: with a folder where the claim file goes,
# two copies each say why and show their clock only (no saver, so no lock
# and no locker); once the folder is gone one copy, and only one, takes the
# saver, and a lock then runs one locker, never two.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_logind_desktop
store_config saverDelay=600
store_system "LockCommand = i3lock -n -u -c 203040"
claim="$XDG_RUNTIME_DIR/tessmir-hook@$DISPLAY"
mkdir "$claim"

said_why() { grep -q "cannot be claimed: $claim cannot be opened (Is a directory); this process runs the clock only" "$1"; }
start_orvane --window
first=$ORVANE_PID
wait_until said_why "$ORVANE_LOG" || fail "the first copy did not say why it has no saver: $(cat "$ORVANE_LOG")"
start_orvane --log "$E2E_DIR/second.err"
second=$ORVANE_PID
wait_until said_why "$E2E_DIR/second.err" || fail "the second copy did not say why: $(cat "$E2E_DIR/second.err")"
# The lockers of the copies: i3lock may fork, so its children are not counted.
lockers() { ps -o ppid= -C i3lock 2>/dev/null | grep -cwE "$first|$second" || true; }
! "$ORVANE_BIN" --lock 2>/dev/null || fail "--lock found a saver where none may run"
session_signal Lock
holds_for 2 eval '[ "$(lockers)" = 0 ] && screen_lit' || fail "a copy without the claim locked: $(lockers) lockers"
xte 'mousemove 1023 0'
holds_for 2 screen_lit || fail "the blank corner blanked: a copy runs the saver without the claim"
xte 'mousemove 500 400'
pass "a folder in the claim's place: both copies say why and run the clock only; no locker"

rmdir "$claim"
holder() { head -n1 "$claim" 2>/dev/null; }
one_holder() { [ "$(holder)" = "$first" ] || [ "$(holder)" = "$second" ]; }
wait_until one_holder || fail "no copy took the saver once the claim could be had"
one_locker() { [ "$(lockers)" = 1 ]; }
"$ORVANE_BIN" --lock
wait_until one_locker || fail "the lock did not start its locker: $(lockers)"
holds_for 3 one_locker || fail "two lockers: $(ps -o pid,ppid,args -C i3lock)"
session_signal Unlock
no_locker() { [ "$(lockers)" = 0 ]; }
wait_until no_locker || fail "Unlock left a locker: $(ps -o pid,ppid,args -C i3lock)"
pass "the claim had again: copy $(holder) took the saver, and a lock ran one locker"
