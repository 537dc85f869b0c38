#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# When the X server goes away under an installed saver, the listener ends
# and the library goes on answering; the process is not taken down with it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_probe.sh"
e2e_begin
start_xvfb
probe_start

expect "install" "$(probe install)" "1"
expect "adjust" "$(probe adjust 1 3 0 0 0 0)" "1"
stop_xvfb TERM
# The listener's thread ends once it has seen its connection go.
listener_gone() { [ "$(ls "/proc/$PROBE_PID/task" 2>/dev/null | wc -l)" = 1 ]; }
wait_until listener_gone || fail "the listener went on without the X server"
kill -0 "$PROBE_PID" 2>/dev/null || fail "the probe died with the X server"
expect "ticks go on without the server" "$(probe tick 3)" "001"
expect "remove" "$(probe remove)" "1"
probe_stop || fail "the probe ended with status $?"
pass "the probe ends normally"
