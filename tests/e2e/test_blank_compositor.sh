#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cover stays black on top under a compositing manager (picom): an
# override-redirect window and an ordinary window that asks to stay above,
# each mapped over the blanked screen, leave the screen all black.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
WHITE="$TOOLS/white_window"
[ -x "$WHITE" ] || fail "white_window is not built: $WHITE"
command -v picom >/dev/null || fail "picom is not installed"
e2e_begin
start_xvfb
start_backdrop
picom --backend xrender --config /dev/null 2>/dev/null &
stop_at_exit $!
# picom's own window comes once it has taken the compositing selection.
picom_up() {
    xwininfo -root -tree | grep -q '"picom"'
}
wait_until picom_up || fail "picom did not start"
store_config saverDelay=300
start_orvane --ready

x=500
for kind in override above; do
    x=$((x + 10)) # a position the hook has not seen yet
    xte "mousemove $x 400"
    wait_within "$E2E_SLACK" screen_lit || fail "the screen is black before the corner"
    xte 'mousemove 1023 0'
    wait_within "$E2E_SLACK" screen_black || fail "the top-right corner did not blank the screen under picom"
    mapped=$(now_ms)
    "$WHITE" "$kind" &
    WHITE_PID=$!
    stop_at_exit "$WHITE_PID"
    wait_until window_shown white || fail "the $kind white window did not map"
    wait_within "$E2E_SLACK" screen_black || fail "the $kind white window stayed visible over the cover"
    pass "an $kind white window mapped over the cover under picom: all black again $(($(now_ms) - mapped)) ms later"
    holds_for 1 screen_black || fail "the $kind white window came back over the cover"
    stop_process TERM "$WHITE_PID"
done
