# Shared helpers of the saver library's end-to-end tests: a private Xvfb,
# profile folder and runtime folder per test, and saver_probe, the small
# program that drives libtessmir.so through its four exports. Source it, then
# call saver_setup.

: "${ORVANE_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${ORVANE_BUILD:=$ORVANE_SOURCE/build}"

PROBE="$ORVANE_BUILD/tests/saver_probe"
LIBRARY="$ORVANE_BUILD/saver/libtessmir.so"

source "$(dirname "${BASH_SOURCE[0]}")/lib_common.sh"

saver_cleanup() {
    set +e # everything below is tried, whatever already ended by itself
    if [ -n "${PROBE_PID:-}" ]; then
        { exec {PROBE_IN}>&-; } 2>/dev/null
        stop_process TERM "$PROBE_PID"
    fi
    [ -n "${XVFB_PID:-}" ] && stop_process TERM "$XVFB_PID"
    [ -n "${WORK:-}" ] && rm -rf "$WORK"
    return 0
}

# A 1024 x 768 display, a profile folder and a runtime folder of this test's own.
saver_setup() {
    [ -x "$PROBE" ] || fail "saver_probe is not built: $PROBE"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvane-saver.XXXXXX")
    trap saver_cleanup EXIT
    trap "exit 1" INT TERM
    export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
    XVFB_PID=$!
    wait_until grep -q '[0-9]' "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
}

# Starts a saver_probe that stays, fed through the descriptors PROBE_IN and
# PROBE_OUT; `probe COMMAND` then prints its answer.
probe_start() {
    mkfifo "$WORK/probe-in" "$WORK/probe-out"
    "$PROBE" <"$WORK/probe-in" >"$WORK/probe-out" &
    PROBE_PID=$!
    exec {PROBE_IN}>"$WORK/probe-in" {PROBE_OUT}<"$WORK/probe-out"
}

probe() {
    local answer
    echo "$*" >&"$PROBE_IN"
    read -r -t "$E2E_PATIENCE" answer <&"$PROBE_OUT" || fail "saver_probe gave no answer to '$*'"
    echo "$answer"
}

# One saver_probe run of its own for the given commands, one a line.
probe_once() {
    printf '%s\n' "$@" | "$PROBE"
}

# expect WHAT ACTUAL EXPECTED
expect() {
    [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
    echo "ok - $1"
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
