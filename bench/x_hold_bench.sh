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
# The client on fifo `name`, its input on fd 7: the suspender's arguments.
start_client() {
    local name=$1
    shift
    mkfifo "$E2E_DIR/$name"
    "$TOOLS/saver_suspender" "$@" <"$E2E_DIR/$name" >"$E2E_DIR/$name.out" &
    client=$!
    stop_at_exit "$client"
    exec 7>"$E2E_DIR/$name"
}
# The client's input closed, it ends and the screen blanks.
end_client() {
    exec 7>&-
    wait_until ended "$client"
    wait_until saver_area_is screenBlanked 1 || fail "no blank after the client ended"
}
took_effect() {
    wait_until saver_area_is countdown "$delay" || fail "the $1 never took effect"
    echo "$1 with $2 s left: took effect after $(($(now_ms) - since)) ms"
}

for ((left = delay - 1; left >= 1; left--)); do
    xte 'key a'
    wait_until lit || fail "a key did not light the screen"
    wait_until saver_area_is countdown "$left" || fail "the countdown did not show $left s left"
    since=$(now_ms)
    start_client "in.$left" --flush-only
    took_effect suspend "$left"
    end_client
done

for ((left = delay - 1; left >= 1; left--)); do
    xte 'key a'
    wait_until lit || fail "a key did not light the screen"
    start_client "reset.$left" --flush-only --when-told
    wait_until grep -q ready "$E2E_DIR/reset.$left.out" || fail "the resetting client did not connect"
    wait_until saver_area_is countdown "$left" || fail "the countdown did not show $left s left"
    since=$(now_ms)
    echo reset >&7
    took_effect reset "$left"
    end_client
done
