#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drill: a program that loads the library ends with exit() while the hook is
# still set, without REMOVESAVER: right after INSTALLSAVER, after a blank
# through the countdown, and after a blank it gave back. Its exit runs the
# library's destructors while the library's own thread still serves the
# session; the program must end with status 0 each time, and the screen
# must be lit afterwards (every cover is a window of its connection).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_probe.sh"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=1

# what|commands (split on ';'), each case run RUNS times.
CASES=(
    "set, nothing else|install"
    "set, blanked|install;adjust 1 1 0 0 0 0;tick 1"
    "set, blanked and ticked on|install;adjust 1 1 0 0 0 0;tick 3"
)
RUNS=10
for case in "${CASES[@]}"; do
    what=${case%%|*}
    IFS=';' read -r -a commands <<<"${case#*|}"
    for run in $(seq "$RUNS"); do
        status=0
        probe_once "${commands[@]}" >/dev/null 2>"$E2E_DIR/probe.err" || status=$?
        expect "$what, run $run: how the program ended" "$(how_it_ended "$status")" "exit 0"
        wait_until screen_lit || fail "$what, run $run: the screen stayed dark after the program ended"
    done
    pass "$what: $RUNS exits with the hook set ended with status 0 and left the screen lit"
done
