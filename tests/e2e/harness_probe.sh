# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Helpers of the tests that drive libtessmir.so themselves, on top of
# harness.sh: saver_probe, the small program that calls the library's four
# exports one command a line, kept running (probe_start, probe, probe_stop) or
# run once (probe_once), and synthetic input waited for through the shared
# area (input).

source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

PROBE="$TOOLS/saver_probe"
LIBRARY="$ORVANE_BUILD/saver/libtessmir.so"
[ -x "$PROBE" ] || fail "saver_probe is not built: $PROBE"

# Starts a saver_probe that stays, fed through the descriptors PROBE_IN and
# PROBE_OUT; `probe COMMAND` then prints its answer. PROBE_PID is its process.
probe_start() {
    local fifos
    fifos=$(mktemp -d "$E2E_DIR/probe.XXXXXX")
    mkfifo "$fifos/in" "$fifos/out"
    "$PROBE" <"$fifos/in" >"$fifos/out" &
    PROBE_PID=$!
    stop_at_exit "$PROBE_PID"
    exec {PROBE_IN}>"$fifos/in" {PROBE_OUT}<"$fifos/out"
}

probe() {
    local answer
    echo "$*" >&"$PROBE_IN"
    read -r -t "$E2E_PATIENCE" answer <&"$PROBE_OUT" || fail "saver_probe gave no answer to '$*'"
    echo "$answer"
}

# Ends the probe's input, so that it ends, and waits for it; false when it
# ends with a status other than 0.
probe_stop() {
    local pid=$PROBE_PID
    exec {PROBE_IN}>&- {PROBE_OUT}<&-
    PROBE_PID=""
    forget_process "$pid"
    wait "$pid"
}

# One saver_probe run of its own for the given commands, one a line.
probe_once() {
    printf '%s\n' "$@" | "$PROBE"
}

# input "FIELD VALUE..." ACTION...: synthetic input through XTEST (xte's
# actions), then a wait until the saver's shared area shows that the listener
# has taken it in: every FIELD holds its VALUE.
input() {
    local until=$1
    shift
    xte "$@" || fail "xte $*"
    # shellcheck disable=SC2086 # the pairs split on purpose
    wait_until saver_area_is $until || fail "the saver did not take in '$*': the area holds $(area_summary)"
}

area_summary() {
    local field
    for field in countdown screenBlanked cornerHold lastPointerX lastPointerY; do
        printf '%s %s, ' "$field" "$(saver_area "$field")"
    done
}

zeros() { printf '0%.0s' $(seq "$1"); }
