# Shared helpers of the blanking end-to-end tests: a private 1024 x 768 Xvfb,
# profile folder and runtime folder per test, a backdrop window that fills the
# screen with a picture (Xvfb's own root is black), orvane started with a
# stored saver delay, and screenshots of the whole screen. Source it, then
# call blank_setup.

: "${ORVANE_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${ORVANE_BUILD:=$ORVANE_SOURCE/build}"

ORVANE="$ORVANE_BUILD/monitor/orvane"

source "$(dirname "${BASH_SOURCE[0]}")/lib_common.sh"

pass() {
    echo "ok - $*"
}

blank_cleanup() {
    set +e
    local pid
    for pid in "${ORVANE_PID:-}" "${NESTED_BACKDROP_PID:-}" "${NESTED_PID:-}" "${BACKDROP_PID:-}" "${XVFB_PID:-}"; do
        [ -n "$pid" ] && stop_process TERM "$pid"
    done
    [ -n "${WORK:-}" ] && rm -rf "$WORK"
    return 0
}

# Ends orvane with SIGKILL, as a crash would.
kill_orvane() {
    kill -9 "$ORVANE_PID"
    wait "$ORVANE_PID" 2>/dev/null || true
    ORVANE_PID=
}

blank_setup() {
    [ -x "$ORVANE" ] || fail "orvane is not built: $ORVANE"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvane-blank.XXXXXX")
    trap blank_cleanup EXIT
    export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME/orvane" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
    XVFB_PID=$!
    wait_until grep -q '[0-9]' "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
    xlogo -geometry 1024x768+0+0 2>/dev/null &
    BACKDROP_PID=$!
    wait_until window_shown xlogo || fail "the backdrop window did not appear"
    wait_until backdrop_drawn || fail "the backdrop window drew no logo"
}

# The logo on its white ground: two colours where the bare root is black only.
backdrop_drawn() {
    [ "$(xwd -root -silent | convert xwd:- -format '%k' info:)" -ge 2 ]
}

# nested_display WxH: a resizable Xephyr of that size inside the Xvfb, with a
# backdrop of its own, becomes $DISPLAY. Xvfb cannot change its size; Xephyr
# can, through RandR (xrandr -s).
nested_display() {
    Xephyr -displayfd 4 -screen "$1" -resizeable -nolisten tcp 4>"$WORK/nested" 2>/dev/null &
    NESTED_PID=$!
    wait_until grep -q '[0-9]' "$WORK/nested" || fail "Xephyr did not start"
    export DISPLAY=":$(tr -dc 0-9 <"$WORK/nested")"
    xlogo -geometry "$1+0+0" 2>/dev/null &
    NESTED_BACKDROP_PID=$!
    wait_until window_shown xlogo || fail "the nested backdrop window did not appear"
}

# screen_size: WxH of the root window now.
screen_size() {
    xwininfo -root | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }'
}

# The stored settings with every adapter flag on and the given saver delay:
# the 18-byte record 1, 1024, 0, 1, 1, 1, 1, 1, delay, 16-bit little-endian.
store_delay() {
    local delay=$1
    printf '[Orvane]\nConfig = hex:01000004000001000100010001000100%02x%02x\n' \
        $((delay & 255)) $((delay >> 8)) >"$XDG_CONFIG_HOME/orvane/profile.ini"
}

# window_shown NAME
window_shown() {
    xwininfo -name "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Starts orvane and waits until its window shows and its saver listens to the
# whole screen's input (the area holds the screen size once it does).
start_orvane() {
    "$ORVANE" &
    ORVANE_PID=$!
    wait_until window_shown Orvane || fail "orvane's window did not appear"
    wait_until saver_area_is screenCx 1024 screenCy 768 || fail "orvane's saver did not install"
}

# shot NAME: the whole screen as $WORK/NAME.png.
shot() {
    xwd -root -silent | convert xwd:- "png:$WORK/$1.png"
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

# The screen now against the shot NAME, with orvane's window painted over in
# both (its clock moves on every second): the number of pixels that differ.
differs_from() {
    local geometry
    geometry=$(xwininfo -name Orvane 2>/dev/null |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
             /Width:/ { w = $NF } /Height:/ { h = $NF }
             END { if (w) printf "%d,%d %d,%d", x - 4, y - 4, x + w + 4, y + h + 4; else print "0,0 0,0" }')
    shot now
    local a
    for a in "$1" now; do
        convert "$WORK/$a.png" -fill black -draw "rectangle $geometry" "$WORK/$a-masked.png"
    done
    compare -metric AE "$WORK/$1-masked.png" "$WORK/now-masked.png" null: 2>&1 >/dev/null
}

same_as() {
    [ "$(differs_from "$1")" = 0 ]
}
