# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# The one harness of the end-to-end tests, the fault drills and the benchmark
# scripts, and of the run command (scripts/run.sh, which calls harness_begin:
# the clean-up without the private profile). A script sources it, calls
# e2e_begin (a private folder with its own profile and runtime folders, and
# the clean-up), starts its X servers
# (start_xvfb) and orvane (start_orvane), drives them with XTEST input (xte),
# waits for what it checks (wait_until, wait_within, holds_for) and checks it
# with expect NAME ACTUAL EXPECTED. Whatever it started is stopped on exit, the
# X servers last, and its folder removed. The dialog's and saver_probe's own
# helpers sit in harness_dialog.sh and harness_probe.sh, which source this;
# bench/compare_peers.py reads the settings below through harness.py.
#
# ORVANE_BUILD names the build directory (ctest sets it; default build/).

set -euo pipefail

: "${ORVANE_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${ORVANE_BUILD:=$ORVANE_SOURCE/build}"
ORVANE_BIN=${ORVANE_BIN:-$ORVANE_BUILD/monitor/orvane}
# shellcheck disable=SC2034 # the helpers the tests run
TOOLS="$ORVANE_BUILD/tests"

# How long, in wall-clock seconds, any wait for something that must happen
# may last before the test gives up: the one bound of every such wait. Only a
# real fault reaches it, even on a loaded 2-core machine.
E2E_PATIENCE=${E2E_PATIENCE:-60}

# How much later than the product's stated time a timed thing (a blank after
# the delay, a restore after input, an end after the X server went) may come
# on a loaded 2-core machine before a test calls it a fault. The faults these
# checks are for mean never, or after minutes.
E2E_SLACK=${E2E_SLACK:-15}

# What every X server is started with. -noreset: a server that starts afresh
# when its last client leaves drops a connection being made at that moment,
# so a short-lived client (an xwininfo that looks for a window) ending while
# orvane connects made orvane exit with "cannot open display".
X_SERVER_FLAGS=(-noreset -nolisten tcp)

E2E_DIR=""
E2E_PIDS=()        # processes the test started, stopped on exit
E2E_SERVER_PIDS=() # its X servers, stopped after them
E2E_AT_EXIT=()     # commands the clean-up runs once the processes are gone
XVFB_PID=""
ORVANE_PID=""
ORVANE_LOG=""
ORVANE_STATUS=""
# shellcheck disable=SC2034 # for the tests: the newest Xvfb's size
SCREEN_W=1024 SCREEN_H=768

# --- Saying what happened -----------------------------------------------------

note() { echo "-- $*"; }

pass() { echo "ok - $*"; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect NAME ACTUAL EXPECTED: the check called NAME passes when ACTUAL is
# EXPECTED, and fails the test otherwise.
expect() {
    [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"
    pass "$1: $2"
}

# --- Clocks and waiting -------------------------------------------------------

# Microseconds and milliseconds since the epoch.
now_us() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((10#$t))
}

now_ms() {
    echo $(($(now_us) / 1000))
}

# Checks that something happens within $1 seconds (a decimal is fine): runs
# the command again and again until it succeeds; false when a try that
# started that long after the first one still fails, so a slow try never eats
# the time it waits for. For the product's stated latencies; each caller says
# why its bound is one only a fault reaches.
wait_within() {
    local deadline started
    deadline=$(($(now_ms) + $(awk -v s="$1" 'BEGIN { print int(s * 1000) }')))
    shift
    while true; do
        started=$(now_ms)
        "$@" && return 0
        ((started < deadline)) || return 1
        sleep 0.02
    done
}

# Waits for something to come up or to be over: the command is run until it
# succeeds, for at most E2E_PATIENCE seconds.
wait_until() {
    wait_within "$E2E_PATIENCE" "$@"
}

# Checks that something does not happen: runs the command again and again
# for $1 seconds of wall-clock time; false as soon as it fails.
holds_for() {
    local until_ms
    until_ms=$(($(now_ms) + $1 * 1000))
    shift
    while (($(now_ms) < until_ms)); do
        "$@" || return 1
        sleep 0.1
    done
}

# True once process $1 has ended (a zombie counts as ended).
ended() {
    ! ps -o stat= -p "$1" 2>/dev/null | grep -qv Z
}

# How a finished process ended, from its wait status: "exit N" or "signal N".
how_it_ended() {
    if (($1 > 128)); then
        echo "signal $(($1 - 128))"
    else
        echo "exit $1"
    fi
}

# --- Set-up and clean-up ------------------------------------------------------

# A private folder and the clean-up on exit, also when ctest's timeout or
# Ctrl+C ends the script.
harness_begin() {
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvane-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
}

# The private folder with its own profile and runtime folders, and the clean-up.
e2e_begin() {
    harness_begin
    export XDG_CONFIG_HOME="$E2E_DIR/config"
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset SESSION_MANAGER WAYLAND_DISPLAY XDG_SESSION_TYPE # an X session, whatever the caller's
    PROFILE="$XDG_CONFIG_HOME/orvane/profile.ini"
}

# stop_at_exit PID...: processes the test started (`command & stop_at_exit $!`),
# for the clean-up to stop should they still run.
stop_at_exit() {
    E2E_PIDS+=("$@")
}

# at_exit COMMAND [ARG]...: one more step of the clean-up (an unmount, a folder
# elsewhere), run once the test's processes are stopped.
at_exit() {
    E2E_AT_EXIT+=("$(printf '%q ' "$@")")
}

# stop_process SIGNAL PID: sends the signal and reaps the process; quiet and
# never failing when it has already ended.
stop_process() {
    kill "-$1" "$2" 2>/dev/null || true
    wait "$2" 2>/dev/null || true
    forget_process "$2"
}

forget_process() {
    local i
    for i in "${!E2E_PIDS[@]}"; do
        [ "${E2E_PIDS[i]}" != "$1" ] || unset 'E2E_PIDS[i]'
    done
    for i in "${!E2E_SERVER_PIDS[@]}"; do
        [ "${E2E_SERVER_PIDS[i]}" != "$1" ] || unset 'E2E_SERVER_PIDS[i]'
    done
}

# Ends a process of the test's own for good: SIGTERM, SIGKILL when that has
# not ended it within the slack, and reaps it.
end_process() {
    if ! ended "$1"; then
        kill -TERM "$1" 2>/dev/null
        wait_within "$E2E_SLACK" ended "$1" || kill -KILL "$1" 2>/dev/null
    fi
    wait "$1" 2>/dev/null
    return 0
}

# Stops what the test started, newest first: its processes, then its own
# clean-up steps, then its X servers; then removes its folder. After a
# failure orvane's last words are shown.
e2e_cleanup() {
    local status=$? pids i
    set +e
    if ((status != 0)) && [ -s "$ORVANE_LOG" ]; then
        note "orvane's output ($ORVANE_LOG):"
        tail -n 20 "$ORVANE_LOG"
    fi
    pids=("${E2E_PIDS[@]}")
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do end_process "${pids[i]}"; done
    for ((i = ${#E2E_AT_EXIT[@]} - 1; i >= 0; i--)); do eval "${E2E_AT_EXIT[i]}"; done
    pids=("${E2E_SERVER_PIDS[@]}")
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do end_process "${pids[i]}"; done
    [ -z "$E2E_DIR" ] || rm -rf "$E2E_DIR"
    return 0
}

# --- X servers ------------------------------------------------------------------

# start_xvfb [--size WxH] [--dpi N]: a private Xvfb (1024x768 and Xvfb's own
# resolution unless told), which DISPLAY then names, XVFB_PID its process and
# SCREEN_W and SCREEN_H its size. Called again, it starts one more; the test
# keeps each DISPLAY it wants to come back to. No reset when the last client
# leaves, so a test may run programs one after another.
# shellcheck disable=SC2120 # the options are optional
start_xvfb() {
    local size=1024x768 dpi=""
    while (($#)); do
        case $1 in
        --size) size=$2 ;;
        --dpi) dpi=$2 ;;
        *) fail "start_xvfb: unknown option $1" ;;
        esac
        shift 2
    done
    start_x_server Xvfb -screen 0 "${size}x24" ${dpi:+-dpi "$dpi"}
    XVFB_PID=$X_SERVER_PID
    # shellcheck disable=SC2034 # for the tests
    SCREEN_W=${size%x*} SCREEN_H=${size#*x}
}

# start_nested WxH: a resizable Xephyr of that size inside the current
# display, with a backdrop of its own, becomes DISPLAY. Xvfb cannot change its
# size; Xephyr can, through RandR (xrandr -s).
start_nested() {
    start_x_server Xephyr -screen "$1" -resizeable
    start_backdrop
}

# start_xorg: Xorg with the dummy video driver (xserver-xorg-video-dummy),
# whose outputs DUMMY0..DUMMY15 are monitors as real hardware's are: the
# server keeps the pointer on them. DUMMY0 shows 1024x768; the others are off
# until `xrandr --addmode` and `--output` light them (add_monitor). Xorg runs
# here as root, on a configuration and a log in the test's folder, without
# the machine's input devices. The saver counts down only while the X
# server's virtual terminal (the root's XFree86_VT) is the one in front, so
# the server shares the active terminal and never switches it; where there
# is no terminal at all (a chroot) it runs without one and sets no
# XFree86_VT, which the saver reads as a desktop in front.
start_xorg() {
    local conf="$E2E_DIR/xorg.conf" active vt
    ((EUID == 0)) || fail "Xorg with the dummy driver runs only as root here"
    cat >"$conf" <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 4096 2048
    EndSubSection
EndSection
CONF
    active=$(cat /sys/class/tty/tty0/active 2>/dev/null || true)
    start_x_server Xorg -config "$conf" -logfile "$E2E_DIR/xorg.log" -novtswitch -sharevts ${active:+"vt${active#tty}"}
    XVFB_PID=$X_SERVER_PID
    vt=$(xprop -root XFree86_VT 2>/dev/null | sed -n "s/.*= \([0-9]*\)$/\1/p")
    [ -z "$vt" ] || [ "tty$vt" = "$active" ] || fail "Xorg is on virtual terminal $vt while $active is in front"
    # shellcheck disable=SC2034 # for the tests
    SCREEN_W=1024 SCREEN_H=768
}

# add_monitor OUTPUT WxH XRANDR_PLACEMENT...: lights a dummy output with a
# mode of that size where the placement says (--right-of DUMMY0, --pos
# 1024x168); the screen grows to hold it.
add_monitor() {
    local output=$1 mode=$2
    shift 2
    xrandr --addmode "$output" "$mode"
    xrandr --output "$output" --mode "$mode" "$@"
}

# monitors_are 'NAME WxH+X+Y, ...': the running copy's `orvane --status`
# (over the session bus of a test run under dbus-run-session) names these
# monitors, in this order.
monitors_are() {
    [ "$(env -u DISPLAY "$ORVANE_BIN" --status 2>/dev/null | sed -n 's/^monitors: //p')" = "$1" ]
}

# layout_seen 'NAME WxH+X+Y, ...': waits until the saver sees these
# monitors, and says how long that took.
layout_seen() {
    local since
    since=$(now_ms)
    wait_until monitors_are "$1" || fail "--status never showed the monitors '$1'"
    pass "the saver sees '$1' $(($(now_ms) - since)) ms later"
}

# start_x_server PROGRAM ARG...: starts the X server with X_SERVER_FLAGS on a
# display number it picks itself (-displayfd), so parallel runs never collide,
# and waits until it answers; DISPLAY then names it and X_SERVER_PID is its
# process. The server gets a session of its own, so that Ctrl+C reaches only
# the script, whose clean-up stops the server after the clients.
start_x_server() {
    local numberFile
    numberFile=$(mktemp "$E2E_DIR/display.XXXXXX")
    setsid "$@" "${X_SERVER_FLAGS[@]}" -displayfd 5 5>"$numberFile" 2>"$numberFile.log" &
    X_SERVER_PID=$!
    E2E_SERVER_PIDS+=("$X_SERVER_PID")
    wait_until x_server_answers_or_ended "$numberFile" || fail "$1 did not report a display"
    ended "$X_SERVER_PID" && fail "$1 did not start: $(cat "$numberFile.log")"
    return 0
}

# True once the display whose number the server wrote to $1 answers (DISPLAY
# then names it), or once the server has ended.
x_server_answers_or_ended() {
    if [ -s "$1" ] && [ "$(tail -c1 "$1" | od -An -c | tr -d ' ')" = '\n' ]; then
        export DISPLAY=":$(head -n1 "$1")"
        xdpyinfo >/dev/null 2>&1 && return 0
    fi
    ended "$X_SERVER_PID"
}

# stop_xvfb [SIGNAL]: stops the newest Xvfb (SIGTERM unless told), for a test
# that runs on several in turn or takes the server away under orvane.
# shellcheck disable=SC2120 # the signal is optional
stop_xvfb() {
    stop_process "${1:-TERM}" "$XVFB_PID"
    XVFB_PID=""
}

# WxH of the root window now.
screen_size() {
    xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }'
}
screen_size_is() { [ "$(screen_size)" = "$1" ]; }

# A window that fills the screen with a picture (the X servers' own root is
# black), so that a black screen means a cover.
start_backdrop() {
    xlogo -geometry "$(screen_size)+0+0" 2>/dev/null &
    stop_at_exit $!
    wait_until window_shown xlogo || fail "the backdrop window did not appear"
    wait_until backdrop_drawn || fail "the backdrop window drew no logo"
}

# The logo on its white ground: two colours where the bare root is black only.
backdrop_drawn() {
    [ "$(xwd -root -silent | convert xwd:- -format '%k' info:)" -ge 2 ]
}

# --- orvane -------------------------------------------------------------------

# start_orvane [--window | --ready] [--log FILE] [COMMAND [ARG]...]: starts
# orvane (or the command given, such as orvane under strace) in the
# background, its output to FILE (orvane.log in the test's folder unless told);
# ORVANE_PID is the process. With --window it waits until orvane's window is
# painted (see wait_for_window); with --ready also until its saver listens to
# the whole screen's input.
start_orvane() {
    local wait=""
    ORVANE_LOG="$E2E_DIR/orvane.log"
    while (($#)); do
        case $1 in
        --window | --ready) wait=$1 ;;
        --log)
            ORVANE_LOG=$2
            shift
            ;;
        *) break ;;
        esac
        shift
    done
    (($#)) || set -- "$ORVANE_BIN"
    ORVANE_STATUS=""
    "$@" >"$ORVANE_LOG" 2>&1 &
    ORVANE_PID=$!
    stop_at_exit "$ORVANE_PID"
    [ -z "$wait" ] || wait_for_window
    [ "$wait" != --ready ] || wait_for_saver
}

# Sends a signal and waits for orvane to end; its exit status lands in
# ORVANE_STATUS.
stop_orvane() {
    kill "-$1" "$ORVANE_PID"
    wait_for_orvane_end "orvane did not end on SIG$1"
}

# wait_for_orvane_end MESSAGE: waits for orvane to end, failing with MESSAGE
# when it does not; its exit status lands in ORVANE_STATUS.
wait_for_orvane_end() {
    wait_until ended "$ORVANE_PID" || fail "$1"
    ORVANE_STATUS=0
    wait "$ORVANE_PID" || ORVANE_STATUS=$?
    forget_process "$ORVANE_PID"
    ORVANE_PID=""
}

# Waits until orvane's frame is mapped and its first paint is done; FRAME and
# CLIENT then name its two windows.
wait_for_window() {
    FRAME=""
    wait_until window_painted_or_orvane_ended || fail "orvane showed no window in $E2E_PATIENCE s"
    [ -n "$FRAME" ] && return 0
    wait_for_orvane_end "orvane did not end"
    fail "orvane ended before its window showed ($(how_it_ended "$ORVANE_STATUS"))"
}

# Waits until orvane's saver listens to the whole screen's input: the shared
# area holds the screen's size once it does.
wait_for_saver() {
    local size
    size=$(screen_size)
    wait_until saver_area_is screenCx "${size%x*}" screenCy "${size#*x}" ||
        fail "orvane's saver did not install on the $size screen"
}

# The id of orvane's frame window (a top-level window whose WM_CLASS is
# Orvane), empty while there is none.
frame_window() {
    xdotool search --all --class --name '^Orvane$' 2>/dev/null | head -n1 || true
}

# True once the frame is viewable and the client window shows something other
# than black (the root, seen through a window not yet painted), or once
# orvane has ended. With a short saver delay the saver's black cover may be
# up before the first look: then nothing of the window can be seen, and its
# being viewable is all there is to wait for.
window_painted_or_orvane_ended() {
    local id client brightest
    [ -n "$ORVANE_PID" ] && ended "$ORVANE_PID" && return 0
    id=$(frame_window)
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || return 1
    client=$(client_window "$id" 2>/dev/null)
    [ -n "$client" ] || return 1
    if ! cover_shown; then
        brightest=$(xwd -silent -id "$client" 2>/dev/null | convert xwd:- -format '%[max]' info: 2>/dev/null)
        [ -n "$brightest" ] && [ "$brightest" != 0 ] || return 1
    fi
    FRAME=$id
    CLIENT=$client
}

client_window() {
    xwininfo -id "$1" -children | awk '/ child(ren)?:$/ {getline; print $1; exit}'
}

# window_shown NAME: a window of that name is viewable.
window_shown() {
    xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Whether the saver's black cover window is up.
cover_shown() {
    window_shown tessmir
}

cover_gone() { ! cover_shown; }

# "x y width height" of a window, x and y absolute from the screen's top left.
geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ {x = $4}
        /Absolute upper-left Y:/ {y = $4}
        /^  Width:/ {w = $2}
        /^  Height:/ {h = $2}
        END {print x, y, w, h}'
}

# Waits until the window's geometry differs from $2 ("x y w h"), for moves
# that take effect asynchronously; prints the new geometry (the old one when
# it never changed).
wait_for_geometry_change() {
    GEOMETRY_NOW=$2
    wait_until geometry_differs "$1" "$2" || true
    echo "$GEOMETRY_NOW"
}

geometry_differs() {
    GEOMETRY_NOW=$(geometry "$1")
    [ "$GEOMETRY_NOW" != "$2" ]
}

# Moves the pointer into the middle of the client window with real motion.
pointer_to_client() {
    local x y w h
    read -r x y w h <<<"$(geometry "$CLIENT")"
    pointer_to $((x + w / 2)) $((y + h / 2))
}

# pointer_to X Y: moves the pointer there and waits until the server has it
# there.
pointer_to() {
    xte "mousemove $1 $2"
    wait_until pointer_at "$1" "$2" || fail "the pointer did not reach $1,$2"
}

pointer_at() {
    [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:$1 y:$2" ]
}

# True while window $1 (an id in any base) holds the keyboard focus.
has_keyboard() {
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(($1))" ]
}

# How many override-redirect top-level windows are viewable: the sides of a
# move's outline while one is under way.
outline_windows() {
    local id
    xwininfo -root -children | awk '/^     0x/ {print $1}' | while read -r id; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' &&
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done | wc -l
}

# Waits until the outline has $1 viewable sides (4: a move is under way and
# has the keyboard; 0: it is over).
wait_for_outline() {
    wait_until outline_has "$1" || fail "the move's outline has $(outline_windows) sides, not $1"
}

outline_has() {
    [ "$(outline_windows)" = "$1" ]
}

# --- What the screen shows ------------------------------------------------------

# screenshot WINDOW NAME: a PNG of the window, or of the whole screen when
# WINDOW is empty, kept under the name NAME in the test's folder and, when
# ORVANE_SCREENSHOT_DIR is set, there too (how the README's pictures are
# made); prints the test's copy.
screenshot() {
    if [ -n "$1" ]; then
        xwd -silent -id "$1"
    else
        xwd -silent -root
    fi | convert xwd:- "$E2E_DIR/$2"
    if [ -n "${ORVANE_SCREENSHOT_DIR:-}" ]; then
        cp "$E2E_DIR/$2" "$ORVANE_SCREENSHOT_DIR/$2"
    fi
    echo "$E2E_DIR/$2"
}

# shot NAME: the whole screen as NAME.png in the test's folder, to compare with.
shot() {
    xwd -root -silent | convert xwd:- "png:$E2E_DIR/$1.png"
}

# The brightest channel value on the screen right now: 0 when all is black.
screen_max() {
    xwd -root -silent | convert xwd:- -format '%[max]' info:
}

screen_black() {
    [ "$(screen_max)" = 0 ]
}

screen_lit() {
    [ "$(screen_max)" != 0 ]
}

# relight: a key lights a dark screen.
relight() {
    xte 'key a'
    wait_within "$E2E_SLACK" screen_lit || fail "a key did not light the screen"
}

# blanks_after WHAT [SECONDS]: the screen goes dark within the delay
# (SECONDS, 6 unless told) once WHAT ended; then a key lights it again.
blanks_after() {
    local since
    since=$(now_ms)
    wait_within $((${2:-6} + E2E_SLACK)) screen_black || fail "the screen did not blank after $1"
    pass "blank $(($(now_ms) - since)) ms after $1"
    relight
}

# The screen now against the shot NAME, with orvane's window painted over in
# both (its clock moves on every second): the number of pixels that differ.
differs_from() {
    local geometry a
    geometry=$(xwininfo -name Orvane 2>/dev/null |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
             /Width:/ { w = $NF } /Height:/ { h = $NF }
             END { if (w) printf "%d,%d %d,%d", x - 4, y - 4, x + w + 4, y + h + 4; else print "0,0 0,0" }')
    shot now
    for a in "$1" now; do
        convert "$E2E_DIR/$a.png" -fill black -draw "rectangle $geometry" "$E2E_DIR/$a-masked.png"
    done
    compare -metric AE "$E2E_DIR/$1-masked.png" "$E2E_DIR/now-masked.png" null: 2>&1 >/dev/null
}

same_as() {
    [ "$(differs_from "$1")" = 0 ]
}

# How many pixels of the image ($1) have exactly the colour $2 (#RRGGBB),
# within the geometry $3 (WxH+X+Y) when given.
pixels_of() {
    convert "$1" ${3:+-crop "$3" +repage} -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# --- The profile ----------------------------------------------------------------

# The value of a key of the [Orvane] section of the profile, empty if absent.
profile_value() {
    [ -f "$PROFILE" ] || return 0
    awk -v key="$1" '
        /^\[/ {inside = ($0 == "[Orvane]")}
        inside {
            line = $0
            split(line, part, "=")
            name = part[1]; gsub(/[ \t]/, "", name)
            if (name == key) {sub(/^[^=]*=[ \t]*/, "", line); print line}
        }' "$PROFILE"
}

# The settings record "Config": 18 bytes, nine little-endian 16-bit values,
# stored as hex. Its fields in the stored order (CONFIG_FIELDS), what a
# profile without it means (CONFIG_DEFAULTS), and the places of the saver's
# shared area's fields (SAVER_AREA_OFFSETS) are the code's own, written by
# the build (tests/tools/record_layout.cpp), so no script keeps a copy.
RECORD_LAYOUT="$TOOLS/record_layout.sh"
CONFIG_FIELDS=() CONFIG_DEFAULTS=()
declare -gA SAVER_AREA_OFFSETS=()
# shellcheck source=/dev/null
[ ! -r "$RECORD_LAYOUT" ] || source "$RECORD_LAYOUT"

# record_layout_read: fails, saying why, where the build wrote no layout.
record_layout_read() {
    ((${#CONFIG_FIELDS[@]})) || fail "no $RECORD_LAYOUT: build the tests first"
}

# config_hex VALUE...: the record of the nine values as the profile stores it.
config_hex() {
    record_layout_read
    (($# == ${#CONFIG_FIELDS[@]})) || fail "a Config record has ${#CONFIG_FIELDS[@]} values, not $#: $*"
    local hex="" value
    for value in "$@"; do
        hex+=$(printf '%02x%02x' $((value & 0xFF)) $((value >> 8 & 0xFF)))
    done
    echo "hex:$hex"
}

# config_values [FIELD=VALUE]...: the nine values, the defaults but for the
# fields named.
config_values() {
    record_layout_read
    local values=("${CONFIG_DEFAULTS[@]}") pair index
    for pair in "$@"; do
        index=$(config_index "${pair%%=*}")
        values[index]=${pair#*=}
    done
    echo "${values[*]}"
}

config_index() {
    record_layout_read
    local index
    for index in "${!CONFIG_FIELDS[@]}"; do
        [ "${CONFIG_FIELDS[index]}" != "$1" ] || {
            echo "$index"
            return 0
        }
    done
    fail "no Config field $1"
}

# store_config [FIELD=VALUE]...: a profile under XDG_CONFIG_HOME holding the
# record alone, the defaults but for the fields named.
store_config() {
    local profile="$XDG_CONFIG_HOME/orvane/profile.ini" values record
    values=$(config_values "$@")
    # shellcheck disable=SC2086 # the nine values split on purpose
    record=$(config_hex $values)
    mkdir -p "${profile%/*}"
    printf '[Orvane]\nConfig = %s\n' "$record" >"$profile"
}

# store_system LINE...: a [System] section of these lines added to the
# profile store_config wrote, one "Key = value" each.
store_system() {
    printf '[System]\n' >>"$XDG_CONFIG_HOME/orvane/profile.ini"
    printf '%s\n' "$@" >>"$XDG_CONFIG_HOME/orvane/profile.ini"
}

# config_field FIELD: that field of the record the profile stores, in decimal.
config_field() {
    local hex index
    hex=$(profile_value Config)
    hex=${hex#hex:}
    [ ${#hex} -eq 36 ] || fail "no 18-byte Config in the profile: '$hex'"
    index=$(config_index "$1")
    echo $((16#${hex:index * 4 + 2:2}${hex:index * 4:2}))
}

config_is() { [ "$(config_field "$1")" = "$2" ]; }

# position_hex LEFT BOTTOM RIGHT TOP: the window's place as the profile stores
# it ("Position": four little-endian signed 32-bit numbers, hex).
position_hex() {
    local value hex=""
    for value in "$@"; do
        value=$((value & 0xFFFFFFFF))
        hex+=$(printf '%02x%02x%02x%02x' $((value & 255)) $((value >> 8 & 255)) $((value >> 16 & 255)) $((value >> 24 & 255)))
    done
    echo "hex:$hex"
}

# The stored bytes of "hex:..." as little-endian signed 32-bit numbers.
hex_to_longs() {
    local hex=${1#hex:}
    local i value
    for ((i = 0; i < ${#hex}; i += 8)); do
        local chunk=${hex:i:8}
        value=$((16#${chunk:6:2}${chunk:4:2}${chunk:2:2}${chunk:0:2}))
        ((value >= 2147483648)) && value=$((value - 4294967296))
        printf '%s ' "$value"
    done
    echo
}

# Moves XDG_CONFIG_HOME onto tmpfs (/dev/shm) where there is one: fsync costs
# nothing there, and a killed save tests the rename that makes it atomic just
# the same.
config_on_tmpfs() {
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        XDG_CONFIG_HOME=$(mktemp -d /dev/shm/orvane-drill.XXXXXX)
        at_exit rm -rf "$XDG_CONFIG_HOME"
        export XDG_CONFIG_HOME
        PROFILE="$XDG_CONFIG_HOME/orvane/profile.ini"
    fi
}

# --- The saver's shared area ----------------------------------------------------

# saver_area FIELD: a 16-bit field (SAVER_AREA_OFFSETS) of the saver's shared
# area of $DISPLAY in this test's runtime folder, in decimal; empty while there
# is no area. What the library's threads and processes have done shows there
# first.
saver_area() {
    record_layout_read
    local offset=${SAVER_AREA_OFFSETS[$1]:?no such field of the saver area: $1}
    od -An -t d2 -j "$offset" -N 2 "$XDG_RUNTIME_DIR/tessmir.shared@$DISPLAY" 2>/dev/null | tr -d ' '
}

# saver_area_is FIELD VALUE [FIELD VALUE]...: true while every field has its value.
saver_area_is() {
    while (($# >= 2)); do
        [ "$(saver_area "$1")" = "$2" ] || return 1
        shift 2
    done
}

# Moves the pointer into the bottom-right corner of the 1024 x 768 screen,
# where the saver's countdown holds, onto whichever of the corner's two pixels
# it is not on already (a move onto the pixel it is on is no motion at all).
# With the countdown held, a screen restored by input stays restored until a
# test has looked at it, however short the saver's delay.
pointer_into_hold_corner() {
    local y=767
    pointer_at 1023 767 && y=766
    xte "mousemove 1023 $y"
}

# --- The session bus --------------------------------------------------------------

# on_private_session_bus "$@": the script starts again, with its arguments,
# under a session bus of its own (dbus-run-session), so the names orvane
# takes and the holds it serves meet no other program's. Called right after
# the harness is sourced: it replaces the process, once.
on_private_session_bus() {
    [ -z "${ORVANE_TEST_BUS:-}" ] || return 0
    ORVANE_TEST_BUS=1 exec dbus-run-session -- bash "$0" "$@"
}

# bus_name_owned NAME: some client owns NAME on the session bus.
bus_name_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

# --- logind on a private system bus ----------------------------------------------

# start_logind_mock: a bus daemon of the test's own as the system bus
# (DBUS_SYSTEM_BUS_ADDRESS names it) with python3-dbusmock's logind on it,
# and one active session of this user, whose id XDG_SESSION_ID names;
# LOGIND_SESSION is its object path, SYSTEM_BUS_PID and LOGIND_PID the two
# processes. Called again after they ended, it starts both afresh.
start_logind_mock() {
    start_system_bus
    /usr/bin/python3 -m dbusmock --system --template logind >"$E2E_DIR/logind.log" 2>&1 &
    LOGIND_PID=$!
    stop_at_exit "$LOGIND_PID"
    wait_until logind_answers || fail "the mock logind did not start: $(cat "$E2E_DIR/logind.log")"
    export XDG_SESSION_ID=c1
    LOGIND_SESSION=$(logind_mock AddSession "$XDG_SESSION_ID" seat0 "$(id -u)" "$(id -un)" true |
        sed -E "s/^\('([^']*)',\)$/\1/")
}

# start_logind_desktop: logind's mock, then an X server with the backdrop
# on it: the white desktop of a session logind knows.
start_logind_desktop() {
    start_logind_mock
    start_xvfb
    start_backdrop
}

# start_system_bus: the bus daemon of start_logind_mock alone.
start_system_bus() {
    local address="unix:path=$E2E_DIR/system_bus"
    dbus-daemon --session --nofork --nopidfile --address="$address" 2>"$E2E_DIR/system_bus.log" &
    SYSTEM_BUS_PID=$!
    stop_at_exit "$SYSTEM_BUS_PID"
    export DBUS_SYSTEM_BUS_ADDRESS=$address
    wait_until system_bus_answers || fail "the private system bus did not start: $(cat "$E2E_DIR/system_bus.log")"
}

# start_slow_logind DELAY_MS: as start_logind_mock, with tests/tools/
# slow_logind.py in place of python3-dbusmock's logind: each of its answers
# to orvane comes DELAY_MS late. slow_logind_send SIGNAL sends the session's
# Lock or Unlock; slow_logind_hints MEMBER lists what SetIdleHint or
# SetLockedHint was told, as "true false ...".
start_slow_logind() {
    start_system_bus
    /usr/bin/python3 "$ORVANE_SOURCE/tests/tools/slow_logind.py" "$1" >"$E2E_DIR/logind.log" 2>&1 &
    LOGIND_PID=$!
    stop_at_exit "$LOGIND_PID"
    wait_until logind_answers || fail "the slow logind did not start: $(cat "$E2E_DIR/logind.log")"
    export XDG_SESSION_ID=c1
    LOGIND_SESSION=/org/freedesktop/login1/session/c1
}
slow_logind_send() {
    gdbus call --system -d org.freedesktop.login1 -o "$LOGIND_SESSION" -m test.SlowLogind.Send "$1" >/dev/null
}
slow_logind_hints() {
    gdbus call --system -d org.freedesktop.login1 -o "$LOGIND_SESSION" -m test.SlowLogind.Hints "$1" |
        sed -E "s/^\('(.*)',\)$/\1/"
}

system_bus_answers() { gdbus call --system -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetId >/dev/null 2>&1; }
logind_answers() { gdbus introspect --system -d org.freedesktop.login1 -o /org/freedesktop/login1 >/dev/null 2>&1; }

# logind_mock METHOD ARG...: a call of the mock's own interface on the manager.
logind_mock() {
    gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m "org.freedesktop.DBus.Mock.$1" "${@:2}"
}

# session_calls METHOD: the calls of METHOD the mock's session took, as gdbus
# prints them: ([(time, [args])...],).
session_calls() {
    gdbus call --system -d org.freedesktop.login1 -o "$LOGIND_SESSION" -m org.freedesktop.DBus.Mock.GetMethodCalls "$1"
}

# session_signal SIGNAL: the mock logind sends SIGNAL of the session
# interface for the session, as `loginctl lock-session` makes logind do.
session_signal() {
    gdbus call --system -d org.freedesktop.login1 -o "$LOGIND_SESSION" -m "org.freedesktop.login1.Session.$1" >/dev/null
}

# The pid of the locker orvane runs, as its --status says; fails while none
# runs (a locker may have children of its own).
locker_pid() {
    local pid
    pid=$("$ORVANE_BIN" --status 2>/dev/null | sed -nE 's/^lock: locked by .* \(pid ([0-9]+)\)$/\1/p')
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && echo "$pid"
}

# Whether the backdrop's white shows anywhere on the screen.
desktop_shown() { [ "$(xwd -root -silent | convert xwd:- -format '%[fx:maxima]' info:)" = 1 ]; }

# The locker's colour (LOCKER_COLOUR, six hex digits) fills the screen and
# its process runs.
locked_view() { [ "$(screen_colour)" = "$LOCKER_COLOUR" ] && locker_pid >/dev/null; }

# The one colour that fills the whole screen, as six hex digits.
screen_colour() {
    xwd -root -silent | convert xwd:- -format '%[hex:p{0,0}] %k' info: | sed -nE 's/^([0-9A-Fa-f]{6})[0-9A-Fa-f]* 1$/\1/p'
}

# --- A Wayland session: headless sway with XWayland ------------------------------

# sway refuses to run as root: the Wayland tests run it, their clients and
# orvane as this unprivileged user, created when absent.
SWAY_USER=${SWAY_USER:-orvane-sway}
SWAY_DIR=""
SWAY_PID=""

# start_sway [--size WxH] [--outputs N]: a headless sway (pixman, no input
# devices, XWayland on, its debug log in the test's folder) with N outputs of
# that size side by side (one of 1024x768 unless told), as SWAY_USER, with its
# own home, runtime folder (0700) and session bus, and a copy of orvane beside
# its library in a folder the user can read (SWAY_ORVANE). The test's
# XDG_RUNTIME_DIR, XDG_CONFIG_HOME and DISPLAY become the session's, so the
# profile and saver-area helpers read its files.
start_sway() {
    local size=1024x768 outputs=1 uid gid i
    while (($#)); do
        case $1 in
        --size) size=$2 ;;
        --outputs) outputs=$2 ;;
        *) fail "start_sway: unknown option $1" ;;
        esac
        shift 2
    done
    # Another test may make the user at the same moment.
    id -u "$SWAY_USER" >/dev/null 2>&1 ||
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$SWAY_USER" 2>/dev/null ||
        id -u "$SWAY_USER" >/dev/null || fail "no user $SWAY_USER for sway"
    uid=$(id -u "$SWAY_USER") gid=$(id -g "$SWAY_USER")
    chmod 711 "$E2E_DIR"
    # XWayland runs as the user: the sockets' folder must be the system's
    # (root's, sticky), as a session's X server finds it, not the user's own.
    [ -d /tmp/.X11-unix ] || install -d -m 1777 /tmp/.X11-unix
    SWAY_DIR="$E2E_DIR/sway"
    mkdir -p "$SWAY_DIR/home" "$SWAY_DIR/runtime" "$SWAY_DIR/config" "$SWAY_DIR/bin"
    chmod 755 "$SWAY_DIR"
    chmod 700 "$SWAY_DIR/runtime"
    chown "$uid:$gid" "$SWAY_DIR/home" "$SWAY_DIR/runtime" "$SWAY_DIR/config"
    export XDG_RUNTIME_DIR="$SWAY_DIR/runtime" XDG_CONFIG_HOME="$SWAY_DIR/config"
    PROFILE="$XDG_CONFIG_HOME/orvane/profile.ini"
    copy_orvane_for_sway
    printf 'xwayland enable\ndefault_border none\nexec env >%s\n' "$SWAY_DIR/runtime/session.env" >"$SWAY_DIR/sway.conf"
    for ((i = 1; i <= outputs; i++)); do
        printf 'output HEADLESS-%d resolution %s position %d 0\n' "$i" "$size" $(((i - 1) * ${size%x*})) >>"$SWAY_DIR/sway.conf"
    done
    sway_user_prefix
    "${SWAY_AS[@]}" dbus-daemon --session --nofork --address="unix:path=$SWAY_DIR/runtime/bus" \
        >"$E2E_DIR/sway-bus.log" 2>&1 &
    stop_at_exit $!
    "${SWAY_AS[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS="$outputs" \
        sway -d -c "$SWAY_DIR/sway.conf" >"$E2E_DIR/sway.log" 2>&1 &
    SWAY_PID=$!
    stop_at_exit "$SWAY_PID"
    wait_until sway_session_ready || fail "sway did not start: $(tail -n 5 "$E2E_DIR/sway.log")"
    export DISPLAY
    DISPLAY=$(sed -n 's/^DISPLAY=//p' "$SWAY_DIR/runtime/session.env")
    # XWayland (started by its first client) lets the harness's own X tools,
    # run as root, look at orvane's window.
    as_sway_user xhost +si:localuser:root >/dev/null || fail "XWayland did not start: $(tail -n 5 "$E2E_DIR/sway.log")"
    # shellcheck disable=SC2034 # for the tests
    SCREEN_W=$((outputs * ${size%x*})) SCREEN_H=${size#*x}
}

# orvane and the library it is linked with, copied side by side: the build
# folder may sit where the user cannot read (a clone under /root). orvane
# finds the library beside it ($ORIGIN), which the user's ldd must confirm.
copy_orvane_for_sway() {
    local library found
    library=$(ldd "$ORVANE_BIN" | awk '/libtessmir/ { print $3 }')
    [ -f "$library" ] || fail "orvane's library is not found: $(ldd "$ORVANE_BIN" | grep tessmir)"
    cp "$ORVANE_BIN" "$SWAY_DIR/bin/orvane"
    cp "$library" "$SWAY_DIR/bin/libtessmir.so.1"
    chmod -R a+rX "$SWAY_DIR/bin"
    SWAY_ORVANE="$SWAY_DIR/bin/orvane"
    found=$(as_sway_user ldd "$SWAY_ORVANE" | awk '/libtessmir/ { print $3 }')
    expect "the library the copied orvane finds" "$found" "$SWAY_DIR/bin/libtessmir.so.1"
}

sway_session_ready() {
    ended "$SWAY_PID" && fail "sway ended: $(tail -n 5 "$E2E_DIR/sway.log")"
    [ -S "$SWAY_DIR/runtime/bus" ] && [ -s "$SWAY_DIR/runtime/session.env" ] &&
        grep -q '^DISPLAY=' "$SWAY_DIR/runtime/session.env" && as_sway_user swaymsg -t get_version >/dev/null 2>&1
}

# sway_user_prefix: SWAY_AS becomes the command that runs what follows it as
# SWAY_USER in the sway session (its Wayland and X displays, sway's socket,
# its session bus, the test's profile); WAYLAND_DISPLAY may be set by the
# caller to name another display. Each step execs the next, so a process
# started in the background as "${SWAY_AS[@]}" CMD & is $! itself.
sway_user_prefix() {
    local swaysock=() sockets=("$SWAY_DIR"/runtime/sway-ipc.*.sock)
    # Only once sway made it: a SWAYSOCK that is set but empty makes sway
    # itself bind the abstract socket of the empty name, which a second sway
    # started at the same moment cannot ("Unable to bind IPC socket").
    [ ! -S "${sockets[0]}" ] || swaysock=(SWAYSOCK="${sockets[0]}")
    [ ! -d "$XDG_CONFIG_HOME" ] || chown -R "$SWAY_USER" "$XDG_CONFIG_HOME"
    SWAY_AS=(setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --init-groups
        env -i HOME="$SWAY_DIR/home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$SWAY_DIR/runtime"
        XDG_CONFIG_HOME="$XDG_CONFIG_HOME" WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-wayland-1}" DISPLAY="${DISPLAY:-}"
        "${swaysock[@]}" DBUS_SESSION_BUS_ADDRESS="unix:path=$SWAY_DIR/runtime/bus")
}

# as_sway_user COMMAND [ARG]...: runs it, in the foreground, as SWAY_USER in
# the sway session.
as_sway_user() {
    sway_user_prefix
    "${SWAY_AS[@]}" "$@"
}

# start_foot [FOOT_OPTION]...: a native Wayland terminal, which sway gives the
# keyboard's focus and the whole output; it swallows what is typed into it.
start_foot() {
    sway_user_prefix
    # Its shell starts in the user's own folder: the test's may be one the
    # user cannot enter (a clone under /root), and foot would end at once.
    "${SWAY_AS[@]}" foot --working-directory="$SWAY_DIR/home" "$@" -e sh -c 'cat >/dev/null' >"$E2E_DIR/foot.log" 2>&1 &
    stop_at_exit $!
    wait_until foot_shown || fail "foot did not show: $(tail -n 5 "$E2E_DIR/foot.log")"
}

foot_shown() { as_sway_user swaymsg -t get_tree | grep -q '"app_id": "foot"'; }

# start_virtual_pointer: the seat gets a pointer device (tests/tools/
# virtual_pointer, copied where the user can read it), so the cursor that
# sway_pointer moves enters and leaves surfaces as a mouse's would.
start_virtual_pointer() {
    cp "$TOOLS/virtual_pointer" "$SWAY_DIR/bin/virtual_pointer"
    chmod a+rx "$SWAY_DIR/bin/virtual_pointer"
    sway_user_prefix
    "${SWAY_AS[@]}" "$SWAY_DIR/bin/virtual_pointer" >"$E2E_DIR/virtual_pointer.log" 2>&1 &
    stop_at_exit $!
    wait_until grep -qx ready "$E2E_DIR/virtual_pointer.log" ||
        fail "no virtual pointer: $(cat "$E2E_DIR/virtual_pointer.log")"
}

# start_idle_inhibitor: a native window holding the compositor's idle
# inhibitor (tests/tools/idle_inhibitor), as a video player does; its pid in
# INHIBITOR_PID.
start_idle_inhibitor() {
    cp "$TOOLS/idle_inhibitor" "$SWAY_DIR/bin/idle_inhibitor"
    chmod a+rx "$SWAY_DIR/bin/idle_inhibitor"
    sway_user_prefix
    "${SWAY_AS[@]}" "$SWAY_DIR/bin/idle_inhibitor" >"$E2E_DIR/idle_inhibitor.log" 2>&1 &
    INHIBITOR_PID=$!
    stop_at_exit "$INHIBITOR_PID"
    wait_until grep -qx ready "$E2E_DIR/idle_inhibitor.log" ||
        fail "no idle inhibitor: $(cat "$E2E_DIR/idle_inhibitor.log")"
}

# The brightest channel value of all outputs as the compositor shows them.
sway_screen_max() {
    as_sway_user grim -t ppm - | convert ppm:- -format '%[max]' info:
}
sway_black() { [ "$(sway_screen_max)" = 0 ]; }
sway_lit() { [ "$(sway_screen_max)" != 0 ]; }

# sway_layers NAMESPACE: as sway's debug log tells, how many overlays of that
# namespace anchored to all four edges it made, and how many surfaces of the
# namespace are there now ("covers surfaces").
sway_layers() {
    local covers made gone
    covers=$(grep -c "new layer surface: namespace $1 layer 3 anchor 15 " "$E2E_DIR/sway.log" || true)
    made=$(grep -c "new layer surface: namespace $1 " "$E2E_DIR/sway.log" || true)
    gone=$(grep -c "Layer surface destroyed ($1)" "$E2E_DIR/sway.log" || true)
    echo "$covers $((made - gone))"
}

# sway_key: a key typed into the focused window, through a virtual keyboard.
sway_key() { as_sway_user wtype a; }

# sway_pointer X Y: the seat's pointer moved there.
sway_pointer() { as_sway_user swaymsg seat - cursor set "$1" "$2" >/dev/null; }

# orvane's --status in the sway session.
sway_status() { as_sway_user "$SWAY_ORVANE" --status "$@"; }

# wayland_connections PID: how many connections the process holds to the
# sway session's Wayland socket: ss pairs each client's end with sway's end,
# whose address is the socket's path.
wayland_connections() {
    ss -xpn | awk -v path="$SWAY_DIR/runtime/${WAYLAND_DISPLAY:-wayland-1}" -v owner="pid=$1," '
        $5 == path { server[$8] = 1 }
        index($0, owner) { mine[$6] = 1 }
        END { n = 0; for (end in mine) if (end in server) n++; print n }'
}
