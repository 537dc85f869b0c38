#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Copies of orvane share one screen as the old system's programs shared one
# piece of hardware: on one display the first copy runs the saver and the
# second says it leaves it to the first, so the delay is the one set and no
# sequence of blanks and restores leaves the screen dark; a copy killed while
# dark leaves the screen lit; copies on two displays keep their delays,
# corners and screens apart.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
start_backdrop
DELAY=8
store_config saverDelay="$DELAY"

# Seconds from the last input until the screen is black.
seconds_to_black() {
    local from
    xte 'mousemove 400 400' 'mousemove 410 400'
    from=$(now_ms)
    wait_within $((DELAY + E2E_SLACK)) screen_black || fail "the screen did not blank after its delay"
    echo $((($(now_ms) - from) / 1000))
}

restore_by_key() {
    xte 'key a'
    wait_within "$E2E_SLACK" screen_lit || fail "a key left the screen dark ($1)"
}

start_orvane --ready
alone=$(seconds_to_black)
restore_by_key "one copy"
((alone >= DELAY - 1)) || fail "one copy blanked after $alone s for a delay of $DELAY s"
pass "one copy blanks after $alone s for a delay of $DELAY s"

first=$ORVANE_PID
start_orvane --log "$E2E_DIR/second.err"
second=$ORVANE_PID
wait_until grep -q 'leaves it to that one' "$E2E_DIR/second.err" || fail "the second copy said nothing of the saver"
grep -q "display $DISPLAY already runs in process $first" "$E2E_DIR/second.err" ||
    fail "the second copy named no holder: $(cat "$E2E_DIR/second.err")"
pass "the second copy says it leaves the saver to the first: $(cat "$E2E_DIR/second.err")"

for round in 1 2 3; do
    xte 'mousemove 1023 0'
    wait_within "$E2E_SLACK" screen_black || fail "round $round: the top-right corner did not blank"
    xte 'mousemove 500 300'
    wait_within "$E2E_SLACK" screen_lit || fail "round $round: moving away from the corner left the screen dark"
    xte 'mousemove 1023 0'
    wait_within "$E2E_SLACK" screen_black || fail "round $round: the corner did not blank again"
    restore_by_key "round $round, after the corner"
    both=$(seconds_to_black)
    ((both >= DELAY - 1)) || fail "round $round: two copies blanked after $both s for a delay of $DELAY s"
    restore_by_key "round $round, after the countdown"
    pass "round $round: corner, move, corner, key, countdown of $both s, key: the screen is lit"
done

xte 'mousemove 1023 0'
wait_within "$E2E_SLACK" screen_black || fail "the corner did not blank before the kill"
stop_process KILL "$first"
wait_within "$E2E_SLACK" screen_lit || fail "the screen stayed dark after the copy that blanked it was killed"
kill -0 "$second" || fail "the second copy ended with the first"
pass "the copy that blanked killed while dark: the screen is lit, the other copy runs on"
stop_orvane TERM

# Two displays, one user and one runtime folder, each with its own delay.
first_display=$DISPLAY
start_xvfb --size 800x600
second_display=$DISPLAY
DISPLAY=$first_display start_orvane --ready
XDG_CONFIG_HOME=$E2E_DIR/other-config store_config saverDelay=300
export DISPLAY=$second_display
XDG_CONFIG_HOME=$E2E_DIR/other-config start_orvane --log "$E2E_DIR/other.err"
wait_until saver_area_is screenCx 800 screenCy 600 || fail "the copy on $second_display did not install its saver"
[ ! -s "$E2E_DIR/other.err" ] || fail "the copy on $second_display complained: $(cat "$E2E_DIR/other.err")"
DISPLAY=$first_display saver_area_is screenCx 1024 screenCy 768 ||
    fail "the copy on $second_display changed the screen size of $first_display"
pass "each display's saver has its own screen size"

export DISPLAY=$first_display
black_after=$(seconds_to_black)
((black_after >= DELAY - 1)) || fail "$first_display blanked after $black_after s"
DISPLAY=$second_display screen_lit || fail "$second_display went dark with $first_display"
restore_by_key "$first_display"
pass "$first_display keeps its $DELAY s delay beside a copy on $second_display"

# corner_blanks_only DISPLAY WIDTH OTHER: the top-right corner of DISPLAY
# blanks it and leaves OTHER lit; a key restores it.
corner_blanks_only() {
    export DISPLAY=$1
    xte "mousemove $(($2 - 1)) 0"
    wait_within "$E2E_SLACK" screen_black || fail "the top-right corner of $1 did not blank it"
    DISPLAY=$3 screen_lit || fail "the corner of $1 blanked $3"
    xte 'key a'
    wait_within "$E2E_SLACK" screen_lit || fail "a key left $1 dark"
}
corner_blanks_only "$second_display" 800 "$first_display"
corner_blanks_only "$first_display" 1024 "$second_display"
pass "each display's top-right corner blanks that display only"
