#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The run command's private display (scripts/run.sh on the build under test):
# it says orvane is up only once orvane's window shows, keeps the screenshot,
# and Ctrl+C stops orvane, then the display; an orvane that cannot start has
# its own message shown, and the script ends non-zero without saying it is up.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin

RUN_OUT="$E2E_DIR/run.out"
SHOT="$E2E_DIR/screen.png"

# run_script [VARIABLE=VALUE]...: run.sh with no display, in the background
# (RUN_PID), its output in RUN_OUT. SIGINT is restored, which a background job
# starts without, so that it can play Ctrl+C.
run_script() {
    env -u DISPLAY --default-signal=INT ORVANE_BUILD="$ORVANE_BUILD" ORVANE_SCREENSHOT="$SHOT" "$@" \
        bash "$ORVANE_SOURCE/scripts/run.sh" >"$RUN_OUT" 2>&1 &
    RUN_PID=$!
    stop_at_exit "$RUN_PID"
}

# Waits for run.sh to end; its exit status lands in RUN_STATUS.
wait_for_script_end() {
    wait_until ended "$RUN_PID" || fail "run.sh did not end: $(cat "$RUN_OUT")"
    RUN_STATUS=0
    wait "$RUN_PID" || RUN_STATUS=$?
    forget_process "$RUN_PID"
}

said() { grep -qF "$1" "$RUN_OUT"; }

# The orvane that runs with this test's runtime folder, the one run.sh started.
script_orvane() {
    local pid
    for pid in $(pgrep -x orvane); do
        ! grep -qzx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" "/proc/$pid/environ" 2>/dev/null || echo "$pid"
    done
}

display_answers() { xdpyinfo >/dev/null 2>&1; }

note "a working orvane"
run_script
wait_until said "orvane is up" || fail "run.sh did not say orvane is up: $(cat "$RUN_OUT")"
display=$(sed -n 's/.* on the private display \(:[0-9]*\)$/\1/p' "$RUN_OUT")
[ -n "$display" ] || fail "run.sh named no display: $(cat "$RUN_OUT")"
expect "orvane's window when run.sh says it is up" "$(DISPLAY=$display window_shown Orvane && echo viewable)" viewable
orvane=$(script_orvane)
[ -n "$orvane" ] || fail "no orvane of run.sh's running"
wait_until test -s "$SHOT" || fail "run.sh kept no screenshot at $SHOT"
pass "the screenshot at $SHOT"

note "Ctrl+C"
kill -INT "$RUN_PID"
wait_for_script_end
expect "run.sh's exit status after Ctrl+C" "$RUN_STATUS" 0
expect "run.sh's last words" "$(tail -n1 "$RUN_OUT")" Stopped.
expect "orvane after Ctrl+C" "$(ended "$orvane" && echo ended)" ended
expect "the display after Ctrl+C" "$(DISPLAY=$display display_answers || echo gone)" gone

# An orvane that cannot start, what it says about it.
mkdir "$E2E_DIR/alone"
cp "$ORVANE_BIN" "$E2E_DIR/alone/orvane"
printf '#!/bin/sh\nexec env DISPLAY=:65000 %q\n' "$ORVANE_BIN" >"$E2E_DIR/elsewhere"
chmod +x "$E2E_DIR/elsewhere"
brokenCases=(
    "without its library|$E2E_DIR/alone/orvane|libtessmir.so.1: cannot open shared object file"
    "whose display cannot be opened|$E2E_DIR/elsewhere|orvane: cannot open display :65000"
)
for brokenCase in "${brokenCases[@]}"; do
    IFS='|' read -r name bin message <<<"$brokenCase"
    note "an orvane $name"
    run_script ORVANE_BIN="$bin"
    wait_for_script_end
    ((RUN_STATUS != 0)) || fail "run.sh ended with 0: $(cat "$RUN_OUT")"
    said "$message" || fail "run.sh did not show orvane's '$message': $(cat "$RUN_OUT")"
    ! said "orvane is up" || fail "run.sh said orvane is up: $(cat "$RUN_OUT")"
    pass "exit status $RUN_STATUS, orvane's message shown, not said to be up"
done
