#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# logind never holds the loop up: with a logind whose every answer comes
# 2 s late (tests/tools/slow_logind.py), a key lights a dark screen, the
# corner blanks, logind's Lock (sent before orvane has its session's answer)
# starts i3lock, Unlock ends it, and the hints reach logind in the order
# they were set. How fast a key lights the screen meanwhile is
# bench/slow_logind_bench.sh's figure, never asserted here.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_slow_logind 2000
start_xvfb
start_backdrop
store_config saverDelay=600
LOCKER_COLOUR=203040
# LockAfter: the blanks below are blanks, not locks.
store_system "LockCommand = i3lock -n -u -c $LOCKER_COLOUR" "LockAfter = 600"
hinted() { [ "$(slow_logind_hints "$1")" = "$2" ]; }

start_orvane --ready
slow_logind_send Lock # before orvane's question for its session is answered
wait_until locked_view || fail "logind's Lock, sent while orvane waited for its session, did not lock: $("$ORVANE_BIN" --status)"
wait_until hinted SetLockedHint true || fail "the locked hint did not reach logind: '$(slow_logind_hints SetLockedHint)'"
slow_logind_send Unlock
wait_until desktop_shown || fail "logind's Unlock did not end the lock"
wait_until hinted SetLockedHint "true false" || fail "the locked hint was not taken back: '$(slow_logind_hints SetLockedHint)'"
pass "a Lock heard before the session's answer locks; Unlock ends it; the hints follow"

for round in 1 2 3; do
    xte 'mousemove 1023 0'
    wait_within "$E2E_SLACK" screen_black || fail "round $round: the corner did not blank"
    xte 'mousemove 500 400' 'key a'
    wait_within "$E2E_SLACK" desktop_shown || fail "round $round: a key did not light the screen"
done
# The lock was a blank too.
wait_until hinted SetIdleHint "true false true false true false true false" ||
    fail "the idle hints did not reach logind in order: '$(slow_logind_hints SetIdleHint)'"
pass "with every answer 2 s late: three blanks at the corner, each lit by a key; the idle hints in order"
