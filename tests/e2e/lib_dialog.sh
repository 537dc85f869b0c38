# Shared helpers of the settings dialog's end-to-end tests: a private Xvfb,
# profile and runtime folder per test, orvane started on them, key input
# through XTEST (xte), and the saved "Config" record read back from the
# profile. Source it, then call dialog_setup.

: "${ORVANE_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
: "${ORVANE_BUILD:=$ORVANE_SOURCE/build}"

DIALOG_TITLE="About this Orvane ..."
CONFIG_FIELDS=(updateInterval minimumSize beanCount saverEnabled blank8514 blankVGA blankEGA blankMono saverDelay)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a command every 50 ms for up to $1 seconds.
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 20))
    while ((tries-- > 0)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

dialog_cleanup() {
    [ -n "${ORVANE_PID:-}" ] && kill "$ORVANE_PID" 2>/dev/null && wait "$ORVANE_PID" 2>/dev/null
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    [ -n "${WORK:-}" ] && rm -rf "$WORK"
    return 0
}

# A display, a profile folder and a runtime folder of this test's own.
dialog_setup() {
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/orvane-dialog.XXXXXX")
    trap dialog_cleanup EXIT
    export XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME/orvane" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    PROFILE="$XDG_CONFIG_HOME/orvane/profile.ini"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
    XVFB_PID=$!
    wait_until 10 grep -q '[0-9]' "$WORK/display" || fail "Xvfb did not start"
    export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
}

# Nine little-endian 16-bit values in the field order of the record, as the
# profile stores them (hex:, two digits a byte).
config_hex() {
    local hex="" value
    for value in "$@"; do
        hex+=$(printf '%02x%02x' $((value & 0xFF)) $((value >> 8)))
    done
    echo "$hex"
}

# write_profile VERSION updateInterval minimumSize beanCount saverEnabled
#               blank8514 blankVGA blankEGA blankMono saverDelay
write_profile() {
    local version=$1
    shift
    printf '[System]\nVersion = %s\n\n[Orvane]\nConfig = hex:%s\n' "$version" "$(config_hex "$@")" >"$PROFILE"
}

# The stored record's field by name, in decimal.
config_field() {
    local name=$1 hex index
    hex=$(sed -n 's/^[[:space:]]*Config[[:space:]]*=[[:space:]]*hex:\([0-9a-fA-F]*\).*/\1/p' "$PROFILE")
    [ ${#hex} -eq 36 ] || fail "no 18-byte Config in the profile: '$hex'"
    for index in "${!CONFIG_FIELDS[@]}"; do
        if [ "${CONFIG_FIELDS[$index]}" = "$name" ]; then
            echo $((16#${hex:index * 4 + 2:2}${hex:index * 4:2}))
            return
        fi
    done
    fail "no Config field $name"
}

config_is() { [ "$(config_field "$1")" = "$2" ]; }

expect_config() {
    local name=$1 expected=$2 actual
    actual=$(config_field "$name")
    [ "$actual" = "$expected" ] || fail "Config $name is $actual, expected $expected"
}

# The first top-level window of class "Orvane" that is not the dialog.
orvane_window() {
    xwininfo -root -children 2>/dev/null | awk -v title="\"$DIALOG_TITLE\"" \
        'index($0, "\"Orvane\")") && !index($0, title) { print $1; exit }'
}

orvane_window_shown() { test -n "$(orvane_window)"; }

start_orvane() {
    "$ORVANE_BUILD/monitor/orvane" &
    ORVANE_PID=$!
    wait_until 10 orvane_window_shown || fail "orvane's window did not appear"
    MAIN_WINDOW=$(orvane_window)
}

# The dialog's window id while it is mapped, by its title (WM_NAME).
dialog_window() {
    xwininfo -name "$DIALOG_TITLE" 2>/dev/null |
        awk '/Window id:/ { id = $4 } /Map State: IsViewable/ { print id }'
}

dialog_is_open() { test -n "$(dialog_window)"; }
dialog_is_closed() { test -z "$(dialog_window)"; }

# "x y width height" of a window on the screen.
window_box() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# True when the two windows share no pixel.
windows_apart() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah < <(window_box "$1")
    read -r bx by bw bh < <(window_box "$2")
    ((ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay))
}

dialog_count() {
    xwininfo -root -children | grep -cF "\"$DIALOG_TITLE\"" || true
}

# A checksum of what a window shows.
window_sum() {
    xwd -silent -id "$1" | md5sum
}

# F10 on orvane's window, with the pointer resting on it so the key goes there
# whether or not the window holds the X input focus.
open_dialog() {
    local x y width height
    read -r x y width height < <(window_box "$MAIN_WINDOW")
    xte "mousemove $((x + width / 2)) $((y + height / 2))"
    xte "key F10"
    wait_until 5 dialog_is_open || fail "F10 did not open the dialog"
    DIALOG=$(dialog_window)
    # The dialog takes the keyboard once the server has mapped it.
    sleep 0.3
}

# Alt+letter, the mnemonic of a label or a button.
press_mnemonic() {
    xte "keydown Alt_L" "key $1" "keyup Alt_L"
}

# Replaces the text of the field that has the focus.
type_into_field() {
    xte "key End"
    local i
    for i in 1 2 3 4 5 6; do
        xte "key BackSpace"
    done
    xte "str $1"
}

wait_dialog_closed() {
    wait_until 5 dialog_is_closed || fail "the dialog did not close"
}

profile_sum() { md5sum <"$PROFILE"; }

orvane_has_ended() {
    ! ps -o stat= -p "$ORVANE_PID" 2>/dev/null | grep -qv Z
}

# Waits for orvane to end and checks its exit code.
expect_orvane_exit() {
    local expected=$1 code=0
    wait_until 10 orvane_has_ended || fail "orvane did not end"
    wait "$ORVANE_PID" || code=$?
    ORVANE_PID=""
    [ "$code" = "$expected" ] || fail "orvane ended with exit code $code, expected $expected"
}

expect_orvane_running() {
    orvane_has_ended && fail "orvane has ended"
    return 0
}

# A screenshot of the dialog window as PNG, also kept in
# $ORVANE_SCREENSHOT_DIR under the given name when that is set.
dialog_screenshot() {
    local name=$1
    xwd -silent -id "$DIALOG" | convert xwd:- "$WORK/$name"
    if [ -n "${ORVANE_SCREENSHOT_DIR:-}" ]; then
        cp "$WORK/$name" "$ORVANE_SCREENSHOT_DIR/$name"
    fi
    echo "$WORK/$name"
}

# How many pixels of the image are pure red (the descriptive line's colour).
red_pixels() {
    convert "$1" -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -format '%[fx:round(mean*w*h)]' info:
}
