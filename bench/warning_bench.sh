#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Wake-ups of orvane with a warning set ([System] WarnSeconds), on a private
# Xvfb: the voluntary context switches of all its threads over 60 s of an
# idle desktop, then per second while the warning runs, with the busiest
# thread (the library's loop) apart. Run it pinned to a quiet core, e.g.
# `taskset -c 3 bench/warning_bench.sh`. Not a test: it prints figures.
# Usage: bench/warning_bench.sh [build dir]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
ORVANE_BUILD=$(cd "${1:-$source_dir/build}" && pwd)
export ORVANE_BUILD
source "$source_dir/tests/e2e/harness.sh"
on_private_session_bus "$@"
IDLE=60 WARN=10
DELAY=$((IDLE + WARN + 8))

e2e_begin
start_xvfb

# thread id and voluntary switches, one line per thread of the process
thread_switches() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done
}
# total, and the busiest thread's, between two thread_switches
switches_between() {
    awk 'NR == FNR { before[$1] = $2; next } { d = $2 - before[$1]; total += d; if (d > most) most = d }
         END { print total, most }' "$1" "$2"
}
warning_shown() { "$ORVANE_BIN" --status 2>/dev/null | grep -q '^warning: [0-9]* s left$'; }

store_config saverDelay=$DELAY
printf '[System]\nWarnSeconds = %s\n' "$WARN" >>"$XDG_CONFIG_HOME/orvane/profile.ini"
start_orvane --ready
xte "mousemove 300 300"
sleep 2
thread_switches "$ORVANE_PID" >"$E2E_DIR/idle.0"
sleep "$IDLE"
thread_switches "$ORVANE_PID" >"$E2E_DIR/idle.1"
read -r idle_total idle_most < <(switches_between "$E2E_DIR/idle.0" "$E2E_DIR/idle.1")
wait_within $((DELAY + E2E_SLACK)) warning_shown || fail "no warning came"
sleep 1
thread_switches "$ORVANE_PID" >"$E2E_DIR/warn.0"
sleep 6
thread_switches "$ORVANE_PID" >"$E2E_DIR/warn.1"
read -r warn_total warn_most < <(switches_between "$E2E_DIR/warn.0" "$E2E_DIR/warn.1")
printf 'idle %d s, WarnSeconds %d: %d wake-ups (busiest thread %d)\n' "$IDLE" "$WARN" "$idle_total" "$idle_most"
awk -v t="$warn_total" -v m="$warn_most" \
    'BEGIN { printf "during the warning: %.1f wake-ups a second (busiest thread, the loop: %.1f)\n", t / 6, m / 6 }'
