#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The warning before the blank ([System] WarnSeconds, WarnCommand), first
# without a compositing manager (screen-door dimming), then under picom (a
# translucent window): the screen's brightness falls during the warning;
# input early, half way and late in it restores full brightness, ends the
# warning's command (the script and what it started) and no blank follows;
# the hold corner and a hold call it off too, the top-right corner still
# blanks at once; a warning longer than the delay starts with its first
# second; the warning running out blanks as before, the dim going only under
# the cover (under picom, no look at the screen shows the lit desktop between);
# orvane killed with SIGKILL during the warning leaves the screen at
# full brightness and the gamma as it was (the command, in a session of its
# own, is the test's to end then).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
command -v picom >/dev/null || fail "picom is not installed"
DELAY=14 WARN=6
e2e_begin
start_xvfb
start_backdrop

# The warning's command: the script and a child of its own, both recorded.
COMMAND="$E2E_DIR/warned.sh"
cat >"$COMMAND" <<SCRIPT
#!/bin/sh
sleep 300 &
echo "\$\$ \$!" >"$E2E_DIR/warned"
wait
SCRIPT
chmod +x "$COMMAND"

# The screen's mean brightness, 0 to 1000.
brightness() { xwd -root -silent | convert xwd:- -colorspace gray -format '%[fx:int(mean*1000)]' info:; }
dimmed_below() { (($(brightness) < $1)); }
bright() { (($(brightness) >= FULL - 5)); }
warning_shown() { "$ORVANE_BIN" --status 2>/dev/null | grep -q '^warning: [0-9]* s left$'; }
watching() { grep -q watching "$E2E_DIR/watch"; }
dim_window() { xwininfo -root -children | grep -c '"tessmir-warning"' || true; }
dim_mapped() { window_shown tessmir-warning; }
dim_gone() { ! dim_mapped; }
# The command's script and its child, as the script wrote them.
command_pids() {
    COMMAND_PIDS=()
    [ ! -s "$E2E_DIR/warned" ] || read -ra COMMAND_PIDS <"$E2E_DIR/warned"
}
command_runs() {
    command_pids
    ((${#COMMAND_PIDS[@]} == 2)) && kill -0 "${COMMAND_PIDS[@]}" 2>/dev/null
}
command_ended() {
    local pid
    command_pids
    for pid in "${COMMAND_PIDS[@]}"; do
        ! kill -0 "$pid" 2>/dev/null || return 1
    done
}
gamma() { xrandr --verbose 2>/dev/null | grep -i 'gamma' || true; }

start_warning_orvane() {
    store_config saverDelay=$DELAY
    store_system "WarnSeconds = $WARN" "WarnCommand = $COMMAND"
    start_orvane --ready
    wait_until bright || fail "the screen is not at full brightness after the start"
}

# wait_for_warning: input, then the warning as it starts (the delay less
# WarnSeconds later); WARNED_AT is when it was seen.
x=300
wait_for_warning() {
    x=$((x + 7)) # a position the hook has not seen yet
    rm -f "$E2E_DIR/warned"
    xte "mousemove $x 400"
    wait_within "$E2E_SLACK" bright || fail "the screen is not lit after input"
    wait_within $((DELAY - WARN + E2E_SLACK)) dim_mapped || fail "no warning $((DELAY - WARN)) s after input"
    WARNED_AT=$(now_ms)
    warning_shown || fail "--status shows no warning: $("$ORVANE_BIN" --status)"
    "$ORVANE_BIN" --status --json | grep -q '"warning_seconds_left": [1-9]' ||
        fail "--status --json shows no warning: $("$ORVANE_BIN" --status --json)"
    "$ORVANE_BIN" --status | grep -q '^screen: lit$' || fail "the warning counts as a blank"
    expect "GetActive during the warning" "$(gdbus call --session -d org.freedesktop.ScreenSaver \
        -o /org/freedesktop/ScreenSaver -m org.freedesktop.ScreenSaver.GetActive)" "(false,)"
    wait_until command_runs || fail "the warning's command did not start"
}

# sleep_until MS: until that wall-clock time (now_ms), if it is still to come.
sleep_until() {
    local wait=$(($1 - $(now_ms)))
    ((wait <= 0)) || sleep "$(awk -v ms="$wait" 'BEGIN { print ms / 1000 }')"
}

# call_off_at MS NAME: input MS into the warning calls it off.
call_off_at() {
    wait_for_warning
    sleep_until $((WARNED_AT + $1))
    local level moved
    level=$(brightness)
    ((level < FULL - 5)) || fail "$2: the screen was not dimmed ($level of $FULL)"
    x=$((x + 7))
    moved=$(now_ms)
    xte "mousemove $x 400"
    wait_within "$E2E_SLACK" dim_gone || fail "$2: input did not call the warning off"
    pass "$2: dimmed to $level of $FULL, input called it off $(($(now_ms) - moved)) ms later (the test's own polling included)"
    wait_within "$E2E_SLACK" bright || fail "$2: full brightness did not come back"
    wait_within "$E2E_SLACK" command_ended || fail "$2: the warning's command (or its child) was not ended"
    ! warning_shown || fail "$2: --status still shows the warning"
    holds_for $((DELAY - WARN - 3)) bright || fail "$2: the screen dimmed or blanked again within the delay"
}

# What else calls the warning off, or cuts it short: the hold corner (the
# countdown then stands), a hold on the session bus, the blank corner (a
# blank at once, as without a warning).
others_during_warning() {
    wait_for_warning
    pointer_into_hold_corner
    wait_within "$E2E_SLACK" dim_gone || fail "the hold corner did not call the warning off"
    wait_within "$E2E_SLACK" command_ended || fail "the hold corner did not end the warning's command"
    holds_for $((WARN + 2)) bright || fail "the screen dimmed or blanked with the pointer in the hold corner"
    pass "the hold corner calls the warning off, and the countdown stands there"

    wait_for_warning
    "$ORVANE_BIN" --inhibit 600 &
    local inhibitor=$!
    stop_at_exit "$inhibitor"
    wait_within "$E2E_SLACK" dim_gone || fail "a hold did not call the warning off"
    wait_within "$E2E_SLACK" command_ended || fail "a hold did not end the warning's command"
    holds_for $((WARN + 2)) bright || fail "the screen dimmed or blanked while held"
    stop_process TERM "$inhibitor"
    pass "a hold calls the warning off and holds it off"

    wait_for_warning
    xte "mousemove 1023 0"
    wait_within "$E2E_SLACK" screen_black || fail "the top-right corner did not blank during the warning"
    wait_within "$E2E_SLACK" dim_gone || fail "the dim stayed under the cover after the top-right corner"
    wait_within "$E2E_SLACK" command_ended || fail "the blank did not end the warning's command"
    pass "the top-right corner blanks at once during the warning"
    relight
}

run_through() {
    local mode=$1 half
    start_warning_orvane
    wait_for_warning
    sleep_until $((WARNED_AT + WARN * 500))
    [ "$mode" != picom ] || screenshot "" screenshot-warning.png >/dev/null # the README's picture, half way
    # Under picom the dim leaves no pixel of the white ground white: any
    # look with white in it until the cover shows the lit desktop between.
    local watcher=""
    if [ "$mode" = picom ]; then
        "$TOOLS/screen_watch" $((WARN / 2 + 4)) 30 >"$E2E_DIR/watch" &
        watcher=$!
        stop_at_exit "$watcher"
        wait_until watching || fail "the screen could not be watched"
    fi
    wait_within "$E2E_SLACK" dimmed_below $((FULL * 3 / 4)) || fail "$mode: the screen did not dim"
    half=$(brightness)
    wait_within $((WARN + E2E_SLACK)) dimmed_below $((half * 2 / 3)) || fail "$mode: the dimming stopped at $half"
    pass "$mode: brightness $FULL at rest, $half and then $(brightness) during the warning"
    wait_within $((WARN + E2E_SLACK)) screen_black || fail "$mode: the warning did not end in the blank"
    local blanked=$(($(now_ms) - WARNED_AT))
    wait_within "$E2E_SLACK" dim_gone || fail "$mode: the dim stayed under the cover"
    wait_within "$E2E_SLACK" command_ended || fail "$mode: the warning's command was not ended at the blank"
    if [ -n "$watcher" ]; then
        wait "$watcher" || fail "the screen could not be watched"
        local looks white
        read -r looks white < <(tail -n1 "$E2E_DIR/watch")
        ((looks >= 10)) || fail "only $looks looks at the screen"
        [ "$white" = 0 ] || fail "the lit desktop showed in $white of $looks looks from half way to the cover"
        pass "$mode: $looks looks from half way into the warning to the cover, none of the lit desktop"
    fi
    pass "$mode: the warning of $WARN s ran out into the blank, seen $blanked ms after it was seen to start"
    "$ORVANE_BIN" --status | grep -q '^screen: blanked$' || fail "$mode: --status does not show the blank"
    relight

    call_off_at 300 "$mode, early"
    call_off_at $((WARN * 500)) "$mode, half way"
    call_off_at $((WARN * 1000 - 1500)) "$mode, late"
    [ "$mode" = picom ] || others_during_warning

    wait_for_warning
    sleep 2
    local before
    before=$(gamma)
    kill -KILL "$ORVANE_PID"
    wait_for_orvane_end "orvane did not end on SIGKILL"
    wait_within "$E2E_SLACK" bright || fail "$mode: the screen stayed dim after orvane was killed"
    expect "$mode: dim windows left after SIGKILL" "$(dim_window)" 0
    expect "$mode: gamma after SIGKILL" "$(gamma)" "$before"
    end_command # its own session: nothing ends it once orvane is killed
}

end_command() {
    command_pids
    ((${#COMMAND_PIDS[@]} == 0)) || kill "${COMMAND_PIDS[@]}" 2>/dev/null || true
}
at_exit end_command

# A warning as long as the delay or longer takes the whole countdown: it
# starts with the first second counted without input, and the screen still
# goes dark when the delay runs out.
longer_than_delay() {
    store_config saverDelay=4
    store_system "WarnSeconds = 10" "WarnCommand = $COMMAND"
    start_orvane --ready
    wait_within $((4 + E2E_SLACK)) screen_black || fail "the 4 s delay with a longer warning did not blank"
    local lit started
    xte 'key a'
    lit=$(now_ms)
    wait_within $((1 + E2E_SLACK)) dim_mapped || fail "a warning longer than the delay did not start at once"
    started=$(($(now_ms) - lit))
    wait_within $((4 + E2E_SLACK)) screen_black || fail "the 4 s delay with a longer warning did not blank"
    pass "WarnSeconds 10, delay 4 s: the warning seen $started ms after a key lit the screen, black $(($(now_ms) - lit)) ms after it"
    wait_within "$E2E_SLACK" dim_gone || fail "the dim stayed under the cover"
    stop_orvane TERM
    end_command
}

FULL=$(brightness)
GAMMA=$(gamma)
run_through "no compositor"
longer_than_delay
expect "gamma at the end, as at the start" "$(gamma)" "$GAMMA"

picom --backend xrender --config /dev/null 2>/dev/null &
stop_at_exit $!
picom_up() { xwininfo -root -tree | grep -q '"picom"'; }
wait_until picom_up || fail "picom did not start"
wait_until bright || fail "the screen under picom is darker than without it: $(brightness) of $FULL"
FULL=$(brightness)
run_through "picom"
