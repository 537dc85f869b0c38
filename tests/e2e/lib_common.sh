# What every helper library of the end-to-end tests needs: the two bounds of
# every wait, failing with a message, a clock in milliseconds, waiting for a
# condition (bounded by the wall clock, never by a count of tries), checking
# that one holds, the saver's shared area field by field, and stopping a
# process of the test's own. harness.sh, lib_blank.sh and harness_probe.sh source it.

# How long, in wall-clock seconds, any wait for something that must happen
# may last before the test gives up: the one bound of every such wait. Only a
# real fault reaches it, even on a loaded 2-core machine.
E2E_PATIENCE=${E2E_PATIENCE:-60}

# How much later than the product's stated time a timed thing (a blank after
# the delay, a restore after input, an end after the X server went) may come
# on a loaded 2-core machine before a test calls it a fault. The faults these
# checks are for mean never, or after minutes.
E2E_SLACK=${E2E_SLACK:-15}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Milliseconds since the epoch.
now_ms() {
    echo $(($(date +%s%N) / 1000000))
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

# saver_area FIELD: a 16-bit field of the saver's shared area of $DISPLAY in
# this test's runtime folder, in decimal; empty while there is no area. What the library's
# threads and processes have done shows there first.
declare -A SAVER_AREA_OFFSETS=([countdown]=8 [screenBlanked]=22 [cornerHold]=24
    [lastPointerX]=26 [lastPointerY]=28 [screenCx]=30 [screenCy]=32)
saver_area() {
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
    [ "$(xdotool getmouselocation 2>/dev/null | cut -d' ' -f1-2)" = "x:1023 y:767" ] && y=766
    xte "mousemove 1023 $y"
}

# stop_process SIGNAL PID: sends the signal and reaps the process; quiet and
# never failing when it has already ended.
stop_process() {
    kill "-$1" "$2" 2>/dev/null || true
    wait "$2" 2>/dev/null || true
}
