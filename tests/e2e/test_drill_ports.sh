#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drill: with the default settings orvane never asks for real I/O ports. It
# runs under strace, watching ioperm and iopl, through a whole blank (the
# countdown, then the blank corner) and restore (a key, then the pointer);
# no such call may appear. The control: with [System] Ports = hardware the
# same trace shows the requests (strace refuses each with EPERM before the
# kernel sees it, so no real port is touched even here).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
command -v strace >/dev/null || fail "strace is not installed (scripts/setup.sh installs it)"

# Config with saverDelay 1, every adapter flag on; then any further lines.
store_profile() {
    store_config saverDelay=1
    printf '%s' "${1:-}" >>"$PROFILE"
}

# Starts orvane under strace with the given strace options; ORVANE_PID is
# orvane itself, STRACE_PID the tracer, whose status becomes orvane's.
start_traced() {
    # Until the window shows ORVANE_PID is the tracer, which ends when orvane does.
    start_orvane --window strace -f -qq -o "$E2E_DIR/ports.log" -e trace=ioperm,iopl "$@" "$ORVANE_BIN"
    STRACE_PID=$ORVANE_PID
    ORVANE_PID=$(pgrep -P "$STRACE_PID")
    stop_at_exit "$ORVANE_PID"
}

end_traced() {
    kill -TERM "$ORVANE_PID"
    forget_process "$ORVANE_PID"
    ORVANE_PID=$STRACE_PID
    wait_for_orvane_end "$1: orvane did not end on SIGTERM"
    expect "$1: orvane's end on SIGTERM" "$(how_it_ended "$ORVANE_STATUS")" "exit 0"
}

port_requests() {
    grep -cE '(ioperm|iopl)\(' "$E2E_DIR/ports.log" || true
}

note "default settings: the emulated adapters"
store_profile
start_traced
wait_until cover_shown || fail "the countdown did not blank the screen"
# Restored, the screen would blank again within the second's delay: the
# countdown is held in the bottom-right corner while the key restores.
pointer_into_hold_corner
wait_until saver_area_is cornerHold 1 || fail "the saver did not see the pointer reach the bottom-right corner"
xte "key space"
wait_until cover_gone || fail "a key did not restore the screen"
xte "mousemove $((SCREEN_W - 1)) 0"
wait_until cover_shown || fail "the blank corner did not blank the screen"
# Leaving the corner restores and starts the second's countdown again, which
# may have blanked once more before a look: the hook's taking the position in
# shows the restore instead (it restores right after keeping the position).
xte "mousemove 500 400"
wait_until saver_area_is lastPointerX 500 lastPointerY 367 || fail "leaving the corner did not restore the screen"
end_traced "default settings"
expect "ioperm and iopl calls through two blanks and restores" "$(port_requests)" 0

note "control: Ports = hardware, every request refused by strace"
store_profile $'[System]\nPorts = hardware\n'
start_traced -e inject=ioperm:error=EPERM -e inject=iopl:error=EPERM
xte "mousemove $((SCREEN_W - 1)) 0"
wait_until grep -q 'ioperm(' "$E2E_DIR/ports.log" || fail "with Ports = hardware no ioperm showed in the trace"
end_traced "Ports = hardware"
grep -v 'INJECTED' "$E2E_DIR/ports.log" | grep -qE '(ioperm|iopl)\(' &&
    fail "a port request reached the kernel: $(grep -v INJECTED "$E2E_DIR/ports.log")"
note "with Ports = hardware: $(port_requests) requests, every one refused before the kernel"
pass "real ports are requested only when [System] Ports = hardware asks for them"
