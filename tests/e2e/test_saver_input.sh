#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The input listener under a private Xvfb, driven through XTEST: pointer
# motion, keys and buttons restart the countdown and restore the screen, the
# top-right corner blanks at once, the bottom-right corner holds the count.
# Seen through saver_probe's ticks (ADVANCESAVER's results); each input is
# followed by a wait until the shared area shows the listener took it in
# (positions there have their origin at the lower left).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_probe.sh"
e2e_begin
start_xvfb
probe_start

expect "install" "$(probe install)" "1"
expect "adjust: delay 10, no adapters" "$(probe adjust 1 10 0 0 0 0)" "1"
expect "countdown runs" "$(probe tick 4)" "0000"

input "lastPointerX 300 lastPointerY 467 countdown 10" 'mousemove 300 300'
expect "motion restarts the countdown" "$(probe tick 9)" "$(zeros 9)"
expect "tenth tick after the motion blanks" "$(probe tick)" "1"

input "screenBlanked 0 countdown 10" 'key a'
expect "a key restores the screen" "$(probe tick)" "0"
expect "and restarted the countdown" "$(probe tick 8)" "$(zeros 8)"
input "countdown 10" 'mouseclick 3'
expect "a button restarts the countdown" "$(probe tick 9)" "$(zeros 9)"
expect "until it runs out" "$(probe tick)" "1"
input "screenBlanked 0" 'mouseclick 1'
expect "a button restores the screen" "$(probe tick)" "0"

input "screenBlanked 1" 'mousemove 1023 0'
expect "the top-right corner blanks at once" "$(probe tick)" "1"
input "screenBlanked 0" 'key space'
expect "a key in the corner restores" "$(probe tick)" "0"

# 60 steps 5 ms apart: the listener takes a moving pointer in batches, and
# the batch that ends in the corner must still be seen.
# sweep X0 Y0 X1 Y1 "FIELD VALUE..." [ACTION...]: what the area shows after
# the sweep and the actions sent right after it.
sweep() {
    local steps=() i
    for i in $(seq 0 59); do
        steps+=("mousemove $(($1 + ($3 - $1) * i / 59)) $(($2 + ($4 - $2) * i / 59))" 'usleep 5000')
    done
    input "$5" "${steps[@]}" "${@:6}"
}
sweep 100 700 1023 0 "screenBlanked 1"
expect "a corner reached in one continuous sweep blanks" "$(probe tick)" "1"
sweep 1023 0 400 300 "screenBlanked 0 lastPointerX 400 lastPointerY 467"
expect "a sweep out of the corner restores" "$(probe tick)" "0"
sweep 400 300 1023 767 "cornerHold 1"
expect "a sweep into the bottom-right corner holds the countdown" "$(probe tick 15)" "$(zeros 15)"

input "lastPointerX 500 lastPointerY 267 cornerHold 0" 'mousemove 500 500'
input "cornerHold 1" 'mousemove 1023 767'
expect "the bottom-right corner holds the countdown" "$(probe tick 15)" "$(zeros 15)"
input "lastPointerX 500 lastPointerY 367 cornerHold 0" 'mousemove 500 400'
expect "leaving it restarts the countdown" "$(probe tick 9)" "$(zeros 9)"
expect "which then runs out" "$(probe tick)" "1"

# The sweep's first motion lights the screen; the click sent the moment the
# pointer reaches the corner goes to the hook after the corner does, so the
# screen blanks and the click lights it again, and it stays lit: a click
# taken before the corner would leave it dark once the pointer is next
# looked at.
sweep 500 400 1023 0 "screenBlanked 0" 'mouseclick 1'
holds_for 1 saver_area_is screenBlanked 0 || fail "a click right after a sweep into the corner was taken before it"
expect "a click right after a sweep into the corner lights the screen" "$(probe tick 9)" "$(zeros 9)"
expect "until the countdown runs out again" "$(probe tick)" "1"

expect "remove" "$(probe remove)" "1"
# Nothing is to change here, so nothing shows when it has been seen: a
# listener still hooked would have taken the key in well within the pause.
xte 'key a'
sleep 1
expect "after remove no input restores the screen" "$(probe tick)" "1"
