# Shared helpers of the end-to-end tests: each test sources this file, calls
# e2e_begin, starts a private Xvfb and orvane, drives them with XTEST input
# (xte) and looks at the result with xwininfo, xprop, xwd and the profile file.
# Everything started here is stopped again on exit.
#
# Needs ORVANE_BUILD (the build directory); ctest sets it.

set -euo pipefail

: "${ORVANE_BUILD:?ORVANE_BUILD must name the build directory}"
ORVANE_BIN=${ORVANE_BIN:-$ORVANE_BUILD/monitor/orvane}
SCREEN_W=1024
SCREEN_H=768

E2E_DIR=""
E2E_HELPER_PIDS=()
XVFB_PID=""
ORVANE_PID=""
ORVANE_STATUS=""

source "$(dirname "${BASH_SOURCE[0]}")/lib_common.sh"

note() { echo "-- $*"; }

e2e_cleanup() {
    local pid
    for pid in "${E2E_HELPER_PIDS[@]}"; do
        stop_process TERM "$pid"
    done
    if [ -n "$ORVANE_PID" ] && kill -0 "$ORVANE_PID" 2>/dev/null; then
        stop_process KILL "$ORVANE_PID"
    fi
    [ -n "$XVFB_PID" ] && stop_process TERM "$XVFB_PID"
    [ -n "$E2E_DIR" ] && rm -rf "$E2E_DIR"
}

# A private folder with its own profile and runtime folders, and the clean-up.
e2e_begin() {
    E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvane-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    export XDG_CONFIG_HOME="$E2E_DIR/config"
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset SESSION_MANAGER
    PROFILE="$XDG_CONFIG_HOME/orvane/profile.ini"
}

# Starts Xvfb on a display number it picks itself (-displayfd), so parallel
# runs never collide, and waits until it answers. A resolution in dots per
# inch may be given ($1; Xvfb's own default otherwise). No reset when the
# last client leaves, so a test may run programs one after another.
start_xvfb() {
    local numberFile="$E2E_DIR/display"
    rm -f "$numberFile"
    Xvfb -displayfd 5 -screen 0 "${SCREEN_W}x${SCREEN_H}x24" ${1:+-dpi "$1"} -noreset -nolisten tcp 5>"$numberFile" 2>"$E2E_DIR/xvfb.log" &
    XVFB_PID=$!
    wait_until xvfb_answers_or_ended "$numberFile" || fail "Xvfb did not report a display"
    ended "$XVFB_PID" && fail "Xvfb did not start: $(cat "$E2E_DIR/xvfb.log")"
    return 0
}

# True once the display whose number Xvfb wrote to $1 answers (DISPLAY then
# names it), or once Xvfb has ended.
xvfb_answers_or_ended() {
    if [ -s "$1" ] && [ "$(tail -c1 "$1" | od -An -c | tr -d ' ')" = '\n' ]; then
        export DISPLAY=":$(head -n1 "$1")"
        xdpyinfo >/dev/null 2>&1 && return 0
    fi
    ended "$XVFB_PID"
}

# Stops the test's Xvfb, for a test that runs on several in turn.
stop_xvfb() {
    stop_process TERM "$XVFB_PID"
    XVFB_PID=""
}

# Starts orvane (or the binary given) in the background, output to orvane.log.
start_orvane() {
    local binary=${1:-$ORVANE_BIN}
    ORVANE_STATUS=""
    "$binary" >"$E2E_DIR/orvane.log" 2>&1 &
    ORVANE_PID=$!
}

# The id of orvane's frame window (a top-level window whose WM_CLASS is
# Orvane), empty while there is none.
frame_window() {
    xdotool search --all --class --name '^Orvane$' 2>/dev/null | head -n1 || true
}

# Waits until orvane's frame is mapped and its first paint is done; FRAME and
# CLIENT then name its two windows.
wait_for_window() {
    FRAME=""
    wait_until window_painted_or_orvane_ended || fail "orvane showed no window in $E2E_PATIENCE s"
    [ -n "$FRAME" ] || fail "orvane ended early: $(cat "$E2E_DIR/orvane.log")"
}

# True once the frame is viewable and the client window shows something other
# than black (Xvfb's root, seen through a window not yet painted), or once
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

# Whether the saver's black cover window is up.
cover_shown() {
    xwininfo -name tessmir 2>/dev/null | grep -q 'Map State: IsViewable'
}

cover_gone() { ! cover_shown; }

client_window() {
    xwininfo -id "$1" -children | awk '/ child(ren)?:$/ {getline; print $1; exit}'
}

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

# Sends a signal and waits for orvane to end; its exit status lands in
# ORVANE_STATUS.
stop_orvane() {
    kill "-$1" "$ORVANE_PID"
    wait_until ended "$ORVANE_PID" || fail "orvane did not end on SIG$1"
    ORVANE_STATUS=0
    wait "$ORVANE_PID" || ORVANE_STATUS=$?
    ORVANE_PID=""
}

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

# A PNG of a window ($1), or of the whole screen without one, kept under the
# name $2 in the test's folder and, when ORVANE_SCREENSHOT_DIR is set, there
# too (how the README's pictures are made); prints the test's copy.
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

# How many pixels of the image ($1) have exactly the colour $2 (#RRGGBB),
# within the geometry $3 (WxH+X+Y) when given.
pixels_of() {
    convert "$1" ${3:+-crop "$3" +repage} -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# Asserts that $1 equals $2, naming the check $3.
expect_eq() {
    [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"
    note "$3: $1"
}
