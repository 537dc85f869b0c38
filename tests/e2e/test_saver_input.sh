#!/usr/bin/env bash
# The input listener under a private Xvfb, driven through XTEST: pointer
# motion, keys and buttons restart the countdown and restore the screen, the
# top-right corner blanks at once, the bottom-right corner holds the count.
# Seen through saver_probe's ticks (ADVANCESAVER's results) only.
set -euo pipefail
source "$(dirname "$0")/lib_saver.sh"
saver_setup
probe_start

expect "install" "$(probe install)" "1"
expect "adjust: delay 10, no adapters" "$(probe adjust 1 10 0 0 0 0)" "1"
expect "countdown runs" "$(probe tick 4)" "0000"

input 'mousemove 300 300'
expect "motion restarts the countdown" "$(probe tick 9)" "$(zeros 9)"
expect "tenth tick after the motion blanks" "$(probe tick)" "1"

input 'key a'
expect "a key restores the screen" "$(probe tick)" "0"
expect "and restarted the countdown" "$(probe tick 8)" "$(zeros 8)"
input 'mouseclick 3'
expect "a button restarts the countdown" "$(probe tick 9)" "$(zeros 9)"
expect "until it runs out" "$(probe tick)" "1"
input 'mouseclick 1'
expect "a button restores the screen" "$(probe tick)" "0"

input 'mousemove 1023 0'
expect "the top-right corner blanks at once" "$(probe tick)" "1"
input 'key space'
expect "a key in the corner restores" "$(probe tick)" "0"

# 60 steps 5 ms apart: the listener takes a moving pointer in batches, and
# the batch that ends in the corner must still be seen.
sweep() {
    local steps=() i
    for i in $(seq 0 59); do
        steps+=("mousemove $(($1 + ($3 - $1) * i / 59)) $(($2 + ($4 - $2) * i / 59))" 'usleep 5000')
    done
    input "${steps[@]}"
}
sweep 100 700 1023 0
expect "a corner reached in one continuous sweep blanks" "$(probe tick)" "1"
sweep 1023 0 400 300
expect "a sweep out of the corner restores" "$(probe tick)" "0"
sweep 400 300 1023 767
expect "a sweep into the bottom-right corner holds the countdown" "$(probe tick 15)" "$(zeros 15)"

input 'mousemove 500 500'
input 'mousemove 1023 767'
expect "the bottom-right corner holds the countdown" "$(probe tick 15)" "$(zeros 15)"
input 'mousemove 500 400'
expect "leaving it restarts the countdown" "$(probe tick 9)" "$(zeros 9)"
expect "which then runs out" "$(probe tick)" "1"

expect "remove" "$(probe remove)" "1"
input 'key a'
expect "after remove no input restores the screen" "$(probe tick)" "1"
