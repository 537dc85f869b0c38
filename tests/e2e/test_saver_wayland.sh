#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# In a Wayland session the X server is XWayland and the saver could not see
# a person typing into a Wayland window: its input comes from the compositor.
# Where no compositor can be reached (WAYLAND_DISPLAY naming a socket nobody
# serves) it stands down with one line on stderr naming the display, never
# blanks, and the clock runs; `--status` finds no copy serving and says why. Both signs of
# such a session count: WAYLAND_DISPLAY, and XDG_SESSION_TYPE (whose display
# is then wayland-0). A compositor without an idle protocol is the unit
# tests' (activity_feed_test); sway's session is test_saver_sway's.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay=2

for sign in "WAYLAND_DISPLAY=wayland-1" "XDG_SESSION_TYPE=wayland"; do
    display=wayland-1
    [ "${sign%%=*}" = WAYLAND_DISPLAY ] || display=wayland-0
    start_orvane --window env "$sign" "$ORVANE_BIN"
    holds_for $((2 + 4)) screen_lit || fail "with $sign the screen blanked"
    grep -c "stands down" "$ORVANE_LOG" | grep -qx 1 || fail "with $sign, not said once: $(cat "$ORVANE_LOG")"
    grep -q "a Wayland session (${sign%%=*} is" "$ORVANE_LOG" || fail "with $sign, the sign not named: $(cat "$ORVANE_LOG")"
    grep -q "the Wayland display $display cannot be reached" "$ORVANE_LOG" ||
        fail "with $sign, the unreachable display not named: $(cat "$ORVANE_LOG")"
    said=$(env "$sign" "$ORVANE_BIN" --status 2>&1) && fail "with $sign, a copy serves the saver: $said"
    expect "--status with $sign" "$(grep "stands down" <<<"$said")" \
        "orvane: in this Wayland session the saver stands down: the Wayland display $display cannot be reached; the desktop's own screen blanking stays in charge"
    xwininfo -id "$FRAME" | grep -q "Map State: IsViewable" || fail "with $sign, the clock's window went"
    stop_orvane TERM
    pass "$sign, $display served by nobody: the saver stands down, said once; no blank past the delay; the clock runs"
done

start_orvane --ready env XDG_SESSION_TYPE=x11 "$ORVANE_BIN"
serves() { "$ORVANE_BIN" --status >/dev/null 2>&1; }
wait_until serves || fail "in an X session no copy serves the saver"
wait_within $((2 + E2E_SLACK)) screen_black || fail "in an X session the saver did not blank"
pass "XDG_SESSION_TYPE=x11: the saver blanks as ever"
