#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drill: the saver's shared data area is spoiled under a running orvane. A
# saver_probe makes the area, blanks through it (so the area says "blanked")
# and stays, holding it mapped. Then the file is given to another user, made
# readable by others, made longer, given a foreign mark, or replaced by a FIFO
# or a link to a good area. orvane, started with a delay of one second, must
# refuse each (so its countdown runs on a private area and blanks the screen),
# restore on a key, end cleanly, and leave the spoiled file as it was. The
# control: the area left as it was, with the probe still holding it, is
# shared, so orvane sees "blanked" and its countdown stands still until the
# first key.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_probe.sh"
e2e_begin
start_xvfb
store_config saverDelay=1

# A runtime folder of the case's own, with an area a live probe has blanked.
blanked_area() {
    export XDG_RUNTIME_DIR="$E2E_DIR/runtime-$1"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    AREA="$XDG_RUNTIME_DIR/tessmir.shared@$DISPLAY"
    probe_start
    local answers="" command answer
    for command in install "adjust 1 1 0 0 0 0" "tick 1" remove; do
        answer=$(probe "$command")
        answers+="$answer "
    done
    expect "$1: the probe installs, adjusts, blanks through the area and gives the hook up" "$answers" "1 1 1 1 "
}

release_probe() {
    probe_stop 2>/dev/null || true
}

# What the area is: kind, mode, owner, size, and the contents of a file.
fingerprint() {
    stat -c '%F %a %u %s' "$AREA"
    [ -p "$AREA" ] || md5sum <"$AREA"
}

run_orvane() {
    start_orvane --window
}

end_orvane() {
    stop_orvane TERM
    expect "$1: orvane's end on SIGTERM" "$(how_it_ended "$ORVANE_STATUS")" "exit 0"
}

# spoiled CASE SPOIL: spoils the area with the function SPOIL (given the
# area's path), runs orvane on it.
spoiled() {
    local case=$1 before
    blanked_area "$case"
    "$2" "$AREA"
    release_probe
    before=$(fingerprint)
    run_orvane
    wait_until cover_shown || fail "$case: orvane's countdown did not blank: it trusted the area"
    # Held in the corner, the countdown cannot blank the restored screen again
    # within its second before the look below.
    pointer_into_hold_corner
    xte "key space"
    wait_until cover_gone || fail "$case: a key did not restore the screen"
    end_orvane "$case"
    expect "$case: the area afterwards" "$(fingerprint | tr '\n' ' ')" "$(echo "$before" | tr '\n' ' ')"
}

note "control: the area as the probe left it"
blanked_area control
run_orvane
holds_for 3 cover_gone || fail "control: orvane blanked although the shared area says the screen is blanked"
note "control: no blank in 3 s, the shared area holds the countdown"
xte "key space"
wait_until cover_shown || fail "control: after a key the countdown did not run"
note "control: after a key the shared countdown runs and blanks"
end_orvane control
release_probe

to_nobody() { chown nobody "$1"; }
readable_by_others() { chmod 644 "$1"; }
longer() { truncate -s +8 "$1"; }
foreign_mark() { printf XXXX | dd of="$1" bs=1 count=4 conv=notrunc 2>/dev/null; }
fifo_in_its_place() { mv "$1" "$1.kept" && mkfifo -m 600 "$1"; }
link_to_a_good_area() { mv "$1" "$1.kept" && ln -s "$1.kept" "$1"; }

if [ "$(id -u)" = 0 ]; then
    spoiled "owned by nobody" to_nobody
else
    note "not root: no area of another user can be made here"
fi
spoiled "readable by others" readable_by_others
spoiled "longer" longer
spoiled "foreign mark" foreign_mark
spoiled "a FIFO in its place" fifo_in_its_place
spoiled "a link to a good area" link_to_a_good_area
pass "a spoiled shared area is never trusted and the saver works on without it"
