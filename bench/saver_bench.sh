#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Side-by-side figures for the saver's input listener, on a private Xvfb:
#  - CPU seconds during 20 s of 200 Hz synthetic pointer motion (XTEST), for
#    saver_probe (libtessmir.so installed: the listener thread and the hook)
#    and for xscreensaver watching the same display;
#  - wake-ups of each while nothing happens for 10 s;
#  - time from a synthetic key to the hook call, also after 60 s idle.
# Not a test: it prints figures. Usage: bench/saver_bench.sh [build dir]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
ORVANE_BUILD=$(cd "${1:-$source_dir/build}" && pwd)
export ORVANE_BUILD
source "$source_dir/tests/e2e/harness_probe.sh"
latency="$TOOLS/saver_latency"
[ -x "$latency" ] || fail "saver_latency is not built: $latency"

if ! command -v xscreensaver >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends xscreensaver >/dev/null
fi

e2e_begin
export HOME="$E2E_DIR/home" # xscreensaver's settings
mkdir -m 700 "$HOME"
start_xvfb

ticks=$(getconf CLK_TCK)
# user + system CPU of a process and its waited-for children, in clock ticks
cpu_ticks() { awk '{print $14 + $15 + $16 + $17}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

# 4000 moves 5 ms apart, alternating around the middle of the screen
motion_script=()
for i in $(seq 2000); do motion_script+=("mousemove $((300 + i % 400)) 300" "usleep 5000" "mousemove $((300 + i % 400)) 301" "usleep 5000"); done

measure() { # name pid
    local name=$1 pid=$2 before after start end sw_before sw_after
    sleep 1
    sw_before=$(switches "$pid")
    sleep 10
    sw_after=$(switches "$pid")
    before=$(cpu_ticks "$pid")
    start=$(date +%s.%N)
    xte "${motion_script[@]}"
    end=$(date +%s.%N)
    after=$(cpu_ticks "$pid")
    awk -v name="$name" -v wake=$((sw_after - sw_before)) -v s="$start" -v e="$end" -v cpu=$((after - before)) \
        -v hz="$ticks" 'BEGIN { printf "%-14s idle 10 s: %4d wake-ups   motion %.1f s at %.0f Hz: %.2f CPU s\n",
                                name, wake, e - s, 4000 / (e - s), cpu / hz }'
}

probe_start
[ "$(probe install)" = 1 ] && [ "$(probe adjust 1 3600 0 0 0 0)" = 1 ] || fail "saver_probe did not install the saver"
measure "libtessmir" "$PROBE_PID"
probe remove >/dev/null
probe_stop

printf 'timeout: 60\nlock: False\nmode: blank\nsplash: False\n' >"$HOME/.xscreensaver"
xscreensaver -no-splash >"$E2E_DIR/xscreensaver.log" 2>&1 &
xss_pid=$!
stop_at_exit "$xss_pid"
wait_until xscreensaver-command -time >/dev/null 2>&1 || fail "xscreensaver did not come up"
measure "xscreensaver" "$xss_pid"
stop_process TERM "$xss_pid"

"$latency" 50 60
