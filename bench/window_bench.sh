#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Side by side with `xclock -digital -update 1` on one private Xvfb: time from
# launch to the window's first paint (orvane reports it itself when
# ORVANE_TRACE_FIRST_PAINT is set) and to the window being viewable (both),
# then, over 60 s of idling, resident memory at the end, CPU seconds and
# context switches (all threads). Prints figures, asserts nothing.
#
# Usage: bench/window_bench.sh [build directory]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
export ORVANE_BUILD=$(realpath "${1:-${ORVANE_BUILD:-build}}")
IDLE_SECONDS=${IDLE_SECONDS:-60}
source tests/e2e/harness.sh
e2e_begin
start_xvfb

calc() { awk "BEGIN {printf \"%.${2:-3}f\", $1}"; }
elapsed_ms() { calc "($2 - $1) / 1000" 1; }

# Polls every 5 ms until a top-level window named $1 is viewable; prints when.
# Gives up as every wait of the harness does.
viewable_at() {
    local id until_ms=$(($(now_ms) + E2E_PATIENCE * 1000))
    while (($(now_ms) < until_ms)); do
        id=$(xdotool search --name "$1" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
            now_us
            return
        fi
        sleep 0.005
    done
    fail "no viewable window named $1"
}

cpu_seconds() {
    local ticks
    ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
    calc "$ticks / $(getconf CLK_TCK)" 2
}

context_switches() {
    cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'
}

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

ratio() { calc "($1) / ($2)" 2; }

started=$(now_us)
ORVANE_TRACE_FIRST_PAINT=1 start_orvane
orvane_viewable=$(viewable_at '^Orvane$')
wait_until grep -q '^first-paint ' "$ORVANE_LOG" || fail "orvane did not report its first paint"
# SECONDS.NANOSECONDS, in microseconds
orvane_paint=$(awk '/^first-paint / {split($2, t, "."); printf "%d%06d", t[1], substr(t[2], 1, 6); exit}' "$ORVANE_LOG")

xclock_started=$(now_us)
xclock -digital -update 1 -name xclock &
XCLOCK_PID=$!
stop_at_exit "$XCLOCK_PID"
xclock_viewable=$(viewable_at '^xclock$')

sleep 2
cpu0=($(cpu_seconds "$ORVANE_PID") $(cpu_seconds "$XCLOCK_PID"))
cs0=($(context_switches "$ORVANE_PID") $(context_switches "$XCLOCK_PID"))
sleep "$IDLE_SECONDS"
cpu1=($(cpu_seconds "$ORVANE_PID") $(cpu_seconds "$XCLOCK_PID"))
cs1=($(context_switches "$ORVANE_PID") $(context_switches "$XCLOCK_PID"))
rss=($(rss_kib "$ORVANE_PID") $(rss_kib "$XCLOCK_PID"))

cpu=($(calc "${cpu1[0]} - ${cpu0[0]}" 2) $(calc "${cpu1[1]} - ${cpu0[1]}" 2))
cs=($((cs1[0] - cs0[0])) $((cs1[1] - cs0[1])))

printf '%-34s %12s %12s %8s\n' "" orvane xclock ratio
printf '%-34s %12s %12s %8s\n' "launch to first paint (ms)" "$(elapsed_ms "$started" "$orvane_paint")" "-" "-"
printf '%-34s %12s %12s %8s\n' "launch to viewable (ms)" "$(elapsed_ms "$started" "$orvane_viewable")" \
    "$(elapsed_ms "$xclock_started" "$xclock_viewable")" \
    "$(ratio "$(elapsed_ms "$started" "$orvane_viewable")" "$(elapsed_ms "$xclock_started" "$xclock_viewable")")"
printf '%-34s %12s %12s %8s\n' "RSS after ${IDLE_SECONDS}+ s (KiB)" "${rss[0]}" "${rss[1]}" "$(ratio "${rss[0]}" "${rss[1]}")"
printf '%-34s %12.2f %12.2f %8s\n' "CPU seconds over ${IDLE_SECONDS} s idle" "${cpu[0]}" "${cpu[1]}" \
    "$(ratio "${cpu[0]} + 0.0001" "${cpu[1]} + 0.0001")"
printf '%-34s %12s %12s %8s\n' "context switches over ${IDLE_SECONDS} s" "${cs[0]}" "${cs[1]}" "$(ratio "${cs[0]}" "${cs[1]}")"
