#!/usr/bin/env bash
# orvane beside its peers on one private Xvfb, round after round, each program
# in turn; prints the medians and orvane's ratio to each peer as a Markdown
# table (docs/performance.md holds the last one taken):
#  - launch to the window mapped and to its first paint (the window holds two
#    pixel values), for orvane, `xclock -digital -update 1` and conky showing
#    the time and the available memory; orvane's own first-paint trace too;
#  - over an idle stretch (60 s) with all three running: CPU time and context
#    switches of all threads, and the resident memory at the end;
#  - then, for orvane and xclock, the phase of each paint within the
#    wall-clock second (its first X request after a pause, traced with
#    strace -ttt for PHASE_SECONDS, after the idle figures are taken, since
#    tracing costs CPU): the median and the spread (highest less lowest);
#  - CPU time and context switches during 200 Hz synthetic pointer motion
#    (XTEST) for orvane (which installs the saver), xscreensaver 6 and
#    xautolock, each alone; then orvane and xscreensaver side by side;
#  - blanking with orvane's saver: pointer into the top-right corner to the
#    cover mapped and to a black screen read back, a key to the cover unmapped
#    and to the screen read back as it was.
# Installs the peers from Debian when they are missing; compiles its own X
# client (peer_probe.c) into a temporary folder. Prints figures, asserts
# nothing.
#
# Usage: bench/compare_peers.sh [build directory]   (default: build)
# Environment: ROUNDS (3), QUICK=1 (short stretches, 2 rounds, to try it out),
#   IDLE_SECONDS (60), PHASE_SECONDS (20), MOTION_SECONDS (20), MOTION_HZ (200), BLANK_SAMPLES per
#   round (5), QUIET_LOAD and QUIET_WAIT (before starting, wait up to
#   QUIET_WAIT seconds for a 1-minute load average below QUIET_LOAD),
#   RESULTS (a file that also gets the table).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
orvane=$build/monitor/orvane
[ -x "$orvane" ] || { echo "orvane is not built: $orvane (run scripts/setup.sh)" >&2; exit 1; }

if [ "${QUICK:-0}" = 1 ]; then
    ROUNDS=${ROUNDS:-2} IDLE_SECONDS=${IDLE_SECONDS:-5} PHASE_SECONDS=${PHASE_SECONDS:-5} MOTION_SECONDS=${MOTION_SECONDS:-3} BLANK_SAMPLES=${BLANK_SAMPLES:-2}
fi
ROUNDS=${ROUNDS:-3}
IDLE_SECONDS=${IDLE_SECONDS:-60}
PHASE_SECONDS=${PHASE_SECONDS:-20}
MOTION_SECONDS=${MOTION_SECONDS:-20}
MOTION_HZ=${MOTION_HZ:-200}
BLANK_SAMPLES=${BLANK_SAMPLES:-5}
QUIET_LOAD=${QUIET_LOAD:-1.5}
QUIET_WAIT=${QUIET_WAIT:-0}

# ---- peers and the probe ----------------------------------------------------

install_peers() {
    local packages=(x11-apps conky-std xscreensaver xautolock strace) missing=() p sudo=""
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    echo "Installing: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

load_average() { cut -d' ' -f1-3 /proc/loadavg; }

# Waits (up to QUIET_WAIT seconds) for the 1-minute load to drop below QUIET_LOAD.
await_quiet() {
    local waited=0
    while awk -v l="$(cut -d' ' -f1 /proc/loadavg)" -v q="$QUIET_LOAD" 'BEGIN { exit !(l >= q) }' &&
        ((waited < QUIET_WAIT)); do
        echo "load $(load_average): waiting for it to fall below $QUIET_LOAD"
        sleep 30
        waited=$((waited + 30))
    done
}

# ---- the private display and its clean-up -----------------------------------

work=""
pids=()
xvfb_pid=""

# Succeeds while one of the PIDs still runs (a zombie counts as ended).
alive() {
    local pid
    for pid; do
        [ -e "/proc/$pid" ] && [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" != Z ] && return 0
    done
    return 1
}

stop() { # PID...: TERM, then KILL whatever is still there after a second
    local i
    kill -TERM "$@" 2>/dev/null || true
    for i in $(seq 20); do
        alive "$@" || break
        sleep 0.05
    done
    kill -KILL "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
}

cleanup() {
    set +e
    local all=() pid
    for pid in "${pids[@]}"; do all+=($(process_tree "$pid")); done
    ((${#all[@]})) && stop "${all[@]}"
    [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
    [ -n "$work" ] && rm -rf "$work"
}

# -noreset: a server that starts afresh whenever its last client leaves would
# charge the next program's first connection with its restart.
start_xvfb() {
    Xvfb -displayfd 5 -screen 0 1024x768x24 -br -noreset -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    local i
    for i in $(seq 100); do
        if grep -q '^[0-9]' "$work/display" 2>/dev/null; then
            export DISPLAY=":$(head -n1 "$work/display")"
            xdpyinfo >/dev/null 2>&1 && return 0
        fi
        sleep 0.1
    done
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 1
}

# Private profile and runtime folders for one start of orvane (its saver's
# shared area lives in the runtime folder), so no start inherits another's.
fresh_orvane_dirs() {
    local dir
    dir=$(mktemp -d "$work/orvane.XXXXXX")
    mkdir -p -m 700 "$dir/config" "$dir/runtime"
    echo "$dir"
}

# ---- what is measured of a process ------------------------------------------

process_tree() { # PID and its descendants
    local child
    kill -0 "$1" 2>/dev/null || return 0
    echo "$1"
    for child in $(ps -o pid= --ppid "$1"); do process_tree "$child"; done
}

# CPU time of every thread of the process tree, in nanoseconds.
cpu_ns() {
    local pid file ns sum=0
    for pid in $(process_tree "$1"); do
        for file in /proc/"$pid"/task/*/schedstat; do
            read -r ns _ <"$file" 2>/dev/null && sum=$((sum + ns))
        done
    done
    echo "$sum"
}

# Milliseconds between two cpu_ns figures.
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b - a) / 1e6 }'; }

# Voluntary and involuntary context switches of every thread of the tree.
switches() {
    local pid
    for pid in $(process_tree "$1"); do cat /proc/"$pid"/task/*/status 2>/dev/null; done |
        awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { n += $2 } END { print n + 0 }'
}

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
pss_kib() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }

# paint_phases TRACE: from strace -f -ttt output of X writes, the phase in ms
# within its wall-clock second of each write that follows 0.3 s without one
# (the first request of a paint), one a line.
paint_phases() {
    awk '{
            for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+\.[0-9]+$/) { t = $i; break }
            if (t - last > 0.3) printf "%.2f\n", (t - int(t)) * 1000
            last = t
        }' "$1"
}

# phase_stretch NAME PID [NAME PID]...: traces the X writes of each for
# PHASE_SECONDS and records the median phase of its paints and their spread.
phase_stretch() {
    local names=() tracers=() i phases
    while (($#)); do
        names+=("$1")
        strace -f -ttt -e trace=writev,write -o "$work/trace.$1" -p "$2" 2>/dev/null &
        tracers+=($!)
        shift 2
    done
    sleep "$PHASE_SECONDS"
    kill -INT "${tracers[@]}" 2>/dev/null || true
    wait "${tracers[@]}" 2>/dev/null || true
    for i in "${!names[@]}"; do
        phases=$(paint_phases "$work/trace.${names[i]}" | sed 1d) # the first may be mid-paint
        [ -n "$phases" ] || continue
        record phase_ms "${names[i]}" "$(echo "$phases" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
        record phase_spread_ms "${names[i]}" "$(echo "$phases" | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f", hi - lo }')"
    done
}

# record METRIC PROGRAM VALUE: one figure of this round.
record() { echo "$1 $2 $3" >>"$work/figures"; }

# ---- the programs ------------------------------------------------------------

write_conkyrc() {
    cat >"$work/conkyrc" <<'EOF'
conky.config = {
    out_to_x = true, out_to_console = false, background = false,
    own_window = true, own_window_type = 'normal', own_window_title = 'conky-peer',
    update_interval = 1, double_buffer = false, use_xft = false,
    alignment = 'top_left', gap_x = 300, gap_y = 20,
}
conky.text = [[${time %a %d.%m.%Y %H:%M:%S}
${memavail} available]]
EOF
}

# launch PROGRAM [untimed]: starts it through the probe, records its start-up
# figures (unless untimed) and leaves its pid in LAUNCHED.
launch() {
    local name=$1 timed=${2:-timed} result=$work/launch.$1 dir pid mapped painted launched traced i
    rm -f "$result"
    case $name in
    orvane)
        dir=$(fresh_orvane_dirs)
        XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime ORVANE_TRACE_FIRST_PAINT=1 \
            "$probe" launch "$result" Orvane "$orvane" >"$work/orvane.log" 2>&1 &
        ;;
    xclock) "$probe" launch "$result" xclock xclock -digital -update 1 >"$work/xclock.log" 2>&1 & ;;
    conky) "$probe" launch "$result" conky-peer conky -c "$work/conkyrc" >"$work/conky.log" 2>&1 & ;;
    esac
    LAUNCHED=$!
    pids+=("$LAUNCHED")
    for i in $(seq 300); do
        [ -e "$result" ] && break
        sleep 0.05
    done
    read -r pid mapped painted launched <"$result" || { echo "$name: no window" >&2; return 0; }
    [ "$timed" = timed ] || return 0
    if [ "$name" = orvane ]; then
        traced=$(awk -v l="$launched" '/^first-paint / { printf "%.2f", ($2 - l) * 1000; exit }' "$work/orvane.log")
        record trace_paint_ms orvane "${traced:--}"
    fi
    record mapped_ms "$name" "$mapped"
    record paint_ms "$name" "$painted"
}

# ---- one round ---------------------------------------------------------------

# Start-up of each window program in turn (the order turns with the round),
# then all three idle together.
window_round() {
    local round=$1 order=(orvane xclock conky) name i
    declare -A pid
    for i in 0 1 2; do
        name=${order[$(((i + round) % 3))]}
        launch "$name"
        pid[$name]=$LAUNCHED
        sleep 1
    done
    sleep 2
    declare -A cpu0 sw0
    for name in "${order[@]}"; do cpu0[$name]=$(cpu_ns "${pid[$name]}") sw0[$name]=$(switches "${pid[$name]}"); done
    sleep "$IDLE_SECONDS"
    for name in "${order[@]}"; do
        record idle_cpu_ms "$name" "$(ms_between "${cpu0[$name]}" "$(cpu_ns "${pid[$name]}")")"
        record idle_switches "$name" $(($(switches "${pid[$name]}") - sw0[$name]))
        record rss_kib "$name" "$(rss_kib "${pid[$name]}")"
        record pss_kib "$name" "$(pss_kib "${pid[$name]}")"
    done
    phase_stretch orvane "${pid[orvane]}" xclock "${pid[xclock]}"
    stop "${pid[xclock]}" "${pid[conky]}"
    ORVANE_PID=${pid[orvane]}
}

# motion STRETCH NAME PID [NAME PID]...: CPU time and context switches of each
# process tree during one stretch of motion; STRETCH names the figures.
motion() {
    local stretch=$1 names=() trees=() cpu0=() sw0=() i sent seconds rate gap
    shift
    while (($#)); do
        names+=("$1")
        trees+=("$2")
        shift 2
    done
    sleep 2
    for i in "${!names[@]}"; do cpu0[i]=$(cpu_ns "${trees[i]}") sw0[i]=$(switches "${trees[i]}"); done
    read -r sent seconds rate gap < <("$probe" motion "$MOTION_SECONDS" "$MOTION_HZ") || rate="-" gap="-"
    for i in "${!names[@]}"; do
        record "${stretch}_cpu_ms" "${names[i]}" "$(ms_between "${cpu0[i]}" "$(cpu_ns "${trees[i]}")")"
        record "${stretch}_switches" "${names[i]}" $(($(switches "${trees[i]}") - sw0[i]))
        record "${stretch}_rate_hz" "${names[i]}" "$rate"
        record "${stretch}_gap_ms" "${names[i]}" "$gap"
    done
}

start_xscreensaver() {
    xscreensaver -no-splash >"$work/xscreensaver.log" 2>&1 &
    LAUNCHED=$!
    pids+=("$LAUNCHED")
}

# Each saver alone, then orvane and xscreensaver side by side under the same
# motion, so that both meet the same load on the machine.
saver_round() {
    local orvane_pid xss_pid pid
    motion motion orvane "$ORVANE_PID"
    stop "$ORVANE_PID"

    start_xscreensaver
    xss_pid=$LAUNCHED
    motion motion xscreensaver "$xss_pid"
    stop $(process_tree "$xss_pid")

    xautolock -time 1 -locker true >"$work/xautolock.log" 2>&1 &
    pid=$!
    pids+=("$pid")
    motion motion xautolock "$pid"
    stop "$pid"

    launch orvane untimed
    orvane_pid=$LAUNCHED
    start_xscreensaver
    xss_pid=$LAUNCHED
    motion paired orvane "$orvane_pid" xscreensaver "$xss_pid"
    stop "$orvane_pid" $(process_tree "$xss_pid")
}

# Corner and key rounds against a full-screen backdrop; orvane keeps its
# default settings (saver on, 300 s delay).
blank_round() {
    local backdrop pid line
    xlogo -geometry 1024x768+0+0 >/dev/null 2>&1 &
    backdrop=$!
    pids+=("$backdrop")
    sleep 1
    launch orvane untimed
    pid=$LAUNCHED
    sleep 1
    "$probe" blank "$BLANK_SAMPLES" Orvane >"$work/blank" || echo "blank round failed" >&2
    while read -r -a line; do
        case ${line[0]} in
        readback) record readback_ms orvane "${line[1]}" ;;
        *)
            record corner_mapped_ms orvane "${line[0]}"
            record corner_black_ms orvane "${line[1]}"
            record key_unmapped_ms orvane "${line[2]}"
            record key_restored_ms orvane "${line[3]}"
            ;;
        esac
    done <"$work/blank"
    stop "$pid" "$backdrop"
}

# ---- the table -----------------------------------------------------------------

median() { # METRIC PROGRAM
    awk -v m="$1" -v p="$2" '$1 == m && $2 == p && $3 != "-" { print $3 }' "$work/figures" | sort -g |
        awk '{ v[NR] = $1 }
            END {
                if (NR == 0) print "-"
                else printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            }'
}

all_values() { awk -v m="$1" -v p="$2" '$1 == m && $2 == p { printf "%s%s", s, $3; s = " " }' "$work/figures"; }

# row LABEL METRIC PEER GOAL_RATIO|-  [ABSOLUTE_GOAL]
row() {
    local label=$1 metric=$2 peer=$3 goal=$4 absolute=${5:-} mine theirs ratio="-" goaltext="-" met="-"
    mine=$(median "$metric" orvane)
    theirs=$([ "$peer" = "-" ] && echo "-" || median "$metric" "$peer")
    if [ "$theirs" != "-" ] && [ "$mine" != "-" ]; then
        ratio=$(awk -v a="$mine" -v b="$theirs" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    fi
    if [ "$goal" != "-" ] && [ "$ratio" != "-" ]; then
        goaltext="≤ $goal× $peer"
        met=$(awk -v r="$ratio" -v g="$goal" 'BEGIN { print (r <= g) ? "yes" : "no" }')
    elif [ -n "$absolute" ] && [ "$mine" != "-" ]; then
        goaltext="≤ $absolute"
        met=$(awk -v a="$mine" -v g="$absolute" 'BEGIN { print (a <= g) ? "yes" : "no" }')
    fi
    printf '| %s | %s | %s | %s | %s | %s | %s |\n' "$label" "$mine" "$peer" "$theirs" "$ratio" "$goaltext" "$met"
}

table() {
    local switch_goal
    switch_goal=$(awk -v s="$IDLE_SECONDS" 'BEGIN { printf "%d", 120 * s / 60 }')
    echo "| Metric (median of $ROUNDS rounds) | orvane | peer | peer's | ratio | goal | met |"
    echo "|---|---|---|---|---|---|---|"
    row "launch → first paint, ms" paint_ms xclock 0.5
    row "launch → first paint, ms" paint_ms conky -
    row "launch → window mapped, ms" mapped_ms xclock -
    row "launch → window mapped, ms" mapped_ms conky -
    row "launch → first paint by orvane's own trace, ms" trace_paint_ms - -
    row "RSS after ${IDLE_SECONDS} s idle, KiB" rss_kib xclock 1.0
    row "RSS after ${IDLE_SECONDS} s idle, KiB" rss_kib conky -
    row "PSS after ${IDLE_SECONDS} s idle, KiB" pss_kib xclock -
    row "PSS after ${IDLE_SECONDS} s idle, KiB" pss_kib conky -
    row "CPU over ${IDLE_SECONDS} s idle, ms" idle_cpu_ms xclock 0.8
    row "CPU over ${IDLE_SECONDS} s idle, ms" idle_cpu_ms conky -
    row "context switches over ${IDLE_SECONDS} s idle" idle_switches - - "$switch_goal"
    row "context switches over ${IDLE_SECONDS} s idle" idle_switches xclock -
    row "context switches over ${IDLE_SECONDS} s idle" idle_switches conky -
    row "paint's phase in the wall-clock second, median, ms" phase_ms xclock - 5
    row "paint's phase in the wall-clock second, spread, ms" phase_spread_ms xclock -
    row "CPU during ${MOTION_SECONDS} s of ${MOTION_HZ} Hz motion, each alone, ms" motion_cpu_ms xscreensaver 0.25
    row "CPU during ${MOTION_SECONDS} s of ${MOTION_HZ} Hz motion, each alone, ms" motion_cpu_ms xautolock -
    row "CPU during the same motion, side by side, ms" paired_cpu_ms xscreensaver -
    row "context switches during the motion, each alone" motion_switches xscreensaver -
    row "context switches during the motion, each alone" motion_switches xautolock -
    row "corner → cover mapped, ms" corner_mapped_ms - -
    row "corner → black screen read back, ms" corner_black_ms - - 50
    row "key → cover unmapped, ms" key_unmapped_ms - -
    row "key → screen read back as before, ms" key_restored_ms - - 20
}

details() {
    local metric program
    echo
    echo "Every round (launch figures in launch order of the round; blank figures per sample):"
    for metric in paint_ms mapped_ms trace_paint_ms rss_kib pss_kib idle_cpu_ms idle_switches phase_ms phase_spread_ms \
        motion_cpu_ms motion_switches motion_rate_hz motion_gap_ms paired_cpu_ms paired_switches paired_rate_hz \
        corner_mapped_ms corner_black_ms key_unmapped_ms key_restored_ms readback_ms; do
        for program in orvane xclock conky xscreensaver xautolock; do
            [ -n "$(all_values "$metric" "$program")" ] && printf '  %-16s %-13s %s\n' "$metric" "$program" "$(all_values "$metric" "$program")"
        done
    done
    return 0
}

# ---- main ----------------------------------------------------------------------

install_peers
command -v cc >/dev/null || { echo "a C compiler is needed for the probe (scripts/setup.sh installs one)" >&2; exit 1; }
((QUIET_WAIT > 0)) && await_quiet

work=$(mktemp -d "${TMPDIR:-/tmp}/compare-peers.XXXXXX")
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
unset SESSION_MANAGER
probe=$work/peer_probe
cc -O2 -o "$probe" "$source_dir/bench/peer_probe.c" -lXtst -lXext -lX11
: >"$work/figures"
write_conkyrc
start_xvfb

load_start=$(load_average)
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), load average at start: $load_start"
echo "$ROUNDS rounds; idle ${IDLE_SECONDS} s, motion ${MOTION_SECONDS} s at ${MOTION_HZ} Hz, $BLANK_SAMPLES blank samples a round"

# One untimed start of each program first, so every timed start finds its
# files in the page cache.
for name in orvane xclock conky; do
    launch "$name" untimed
    stop "$LAUNCHED"
done

for round in $(seq "$ROUNDS"); do
    echo "round $round: windows"
    window_round "$round"
    echo "round $round: pointer motion"
    saver_round
    echo "round $round: blanking"
    blank_round
done

echo "load average at end: $(load_average) (at start: $load_start; $(nproc) CPUs)"
echo
{ table; details; } | tee ${RESULTS:+"$RESULTS"}
