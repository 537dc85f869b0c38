#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# When an X hold takes effect on a desktop where nothing else happens: a
# player that calls XScreenSaverSuspend and only flushes (tests/tools/
# saver_suspender --flush-only), started when the countdown of a DELAY-second
# delay shows N seconds left, for N from one less than the delay down to 1. The hold has
# taken effect when the countdown in the saver's shared area (a file: reading
# it wakes nobody) is back at the full delay. Prints, per N, the milliseconds
# from the request to that moment; the server sends what it recorded only
# when it writes to some client, so the saver asks for it in the countdown's
# last seconds and while a hold stands.
# Not a test: it prints figures. Usage: bench/x_hold_bench.sh [build dir] [delay]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
ORVANE_BUILD=$(cd "${1:-$source_dir/build}" && pwd)
export ORVANE_BUILD
delay=${2:-6}
source "$source_dir/tests/e2e/harness.sh"
e2e_begin
start_xvfb
store_config saverDelay="$delay"
start_orvane --ready

lit() { saver_area_is screenBlanked 0; }
for ((left = delay - 1; left >= 1; left--)); do
    xte 'key a'
    wait_until lit || fail "a key did not light the screen"
    wait_until saver_area_is countdown "$left" || fail "the countdown did not show $left s left"
    mkfifo "$E2E_DIR/in.$left"
    "$TOOLS/saver_suspender" --flush-only <"$E2E_DIR/in.$left" >/dev/null &
    suspender=$!
    stop_at_exit "$suspender"
    exec 7>"$E2E_DIR/in.$left"
    since=$(now_ms)
    wait_until saver_area_is countdown "$delay" || fail "the hold never took effect"
    echo "started with $left s left: the hold took effect after $(($(now_ms) - since)) ms"
    exec 7>&-
    wait_until ended "$suspender"
    wait_until saver_area_is screenBlanked 1 || fail "no blank after the suspender ended"
done

for ((left = delay - 1; left >= 1; left--)); do
    xte 'key a'
    wait_until lit || fail "a key did not light the screen"
    mkfifo "$E2E_DIR/reset.$left"
    "$TOOLS/saver_suspender" --flush-only --when-told <"$E2E_DIR/reset.$left" >"$E2E_DIR/reset.$left.out" &
    resetter=$!
    stop_at_exit "$resetter"
    exec 7>"$E2E_DIR/reset.$left"
    wait_until grep -q ready "$E2E_DIR/reset.$left.out" || fail "the resetting client did not connect"
    wait_until saver_area_is countdown "$left" || fail "the countdown did not show $left s left"
    since=$(now_ms)
    echo reset >&7
    wait_until saver_area_is countdown "$delay" || fail "the reset never took effect"
    echo "reset with $left s left: took effect after $(($(now_ms) - since)) ms"
    exec 7>&-
    wait_until ended "$resetter"
    wait_until saver_area_is screenBlanked 1 || fail "no blank after the reset"
done
