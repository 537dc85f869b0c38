#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drill: the X server goes away (Xvfb killed with SIGKILL) while orvane runs:
# idle, with the screen blanked (the saver's cover and input listener hold
# connections of their own), with the settings dialog open, in the middle of
# a keyboard move (pointer and keyboard grabbed) and with the pointer moving.
# Each time orvane must end by itself within two seconds, by exit and not by
# a signal, and leave no core file; the profile it had must be as it was.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_dialog.sh"
e2e_begin
ulimit -c unlimited # a crash would leave its core in orvane's working folder

# saverDelay 1 where the case wants the screen blanked, 600 elsewhere.
store_profile() {
    store_config saverDelay="$1"
    cp "$PROFILE" "$E2E_DIR/stored.ini"
}

# Kills Xvfb and times orvane's end: within two seconds, stated; the faults
# this is for (a hang in a grab, a thread left waiting) never end it.
lose_the_server() {
    local case=$1 lost status
    lost=$(now_us)
    stop_xvfb KILL
    wait_within $((2 + E2E_SLACK)) ended "$ORVANE_PID" ||
        fail "$case: orvane still runs $((2 + E2E_SLACK)) s after the X server went away"
    local took_ms=$((($(now_us) - lost) / 1000))
    wait_for_orvane_end "$case: orvane did not end"
    status=$ORVANE_STATUS
    note "$case: orvane ended $took_ms ms after the server, with $(how_it_ended "$status"): $(tr '\n' ' ' <"$E2E_DIR/orvane.log")"
    ((status < 128)) || fail "$case: orvane died of $(how_it_ended "$status")"
    [ -z "$(find "$E2E_DIR/cwd" -name 'core*')" ] || fail "$case: orvane left a core file"
    cmp -s "$PROFILE" "$E2E_DIR/stored.ini" || fail "$case: the profile changed: $(cat "$PROFILE")"
}

# A fresh Xvfb and orvane for each case, run from a folder of its own.
start_case() {
    store_profile "$1"
    start_xvfb
    mkdir -p "$E2E_DIR/cwd"
    start_orvane --window env -C "$E2E_DIR/cwd" "$ORVANE_BIN"
}

start_case 600
lose_the_server "idle"

start_case 1
wait_until cover_shown || fail "the screen did not blank"
lose_the_server "screen blanked"

start_case 600
open_dialog
lose_the_server "dialog open"

# A pointer kept moving: the listener has raw motion deselected and a
# pause's look due when the server goes.
moved_on() {
    local x
    x=$(saver_area lastPointerX)
    [ -n "$x" ] && ((x > 100 && x < 500))
}
start_case 600
wait_for_saver
sweep=()
for i in $(seq 0 399); do sweep+=("mousemove $((100 + i)) 300" 'usleep 5000'); done
xte "${sweep[@]}" &
mover=$!
wait_until moved_on || fail "the saver never saw the pointer move"
lose_the_server "pointer moving"
wait "$mover" || true

start_case 600
pointer_to_client
xte 'keydown Alt_L' 'key F7' 'keyup Alt_L'
wait_for_outline 4
lose_the_server "keyboard move under way"
pass "orvane ends by itself, without a crash, when the X server goes away"
