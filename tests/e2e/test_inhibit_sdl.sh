#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An SDL2 program (a pygame window, as Debian ships it) keeps the screen lit
# while it runs, as SDL2 asks by default, past several of the 4-second
# delays, through the session bus or, with none, the X server; once it ends
# the screen blanks after the delay again.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
# Debian's own interpreter: python3-pygame installs there, whatever else is first on PATH.
DEBIAN_PYTHON=/usr/bin/python3
SDL_WINDOW="$ORVANE_SOURCE/tests/tools/sdl_window.py"
DELAY=4
e2e_begin
start_xvfb
start_backdrop
store_config saverDelay="$DELAY"
start_orvane --ready
wait_until bus_name_owned org.freedesktop.ScreenSaver || fail "orvane did not take org.freedesktop.ScreenSaver"

# sdl_holds HOLD HOW [ENV]...: an SDL2 window started with the environment
# given holds the screen lit through HOLD (as --status names it) while it
# runs, and the screen blanks after the delay once it has ended.
sdl_holds() {
    local hold=$1 how=$2 status
    shift 2
    rm -f "$E2E_DIR/sdl.in"
    mkfifo "$E2E_DIR/sdl.in"
    env "$@" "$DEBIAN_PYTHON" "$SDL_WINDOW" <"$E2E_DIR/sdl.in" >"$E2E_DIR/sdl.out" 2>&1 &
    SDL_PID=$!
    stop_at_exit "$SDL_PID"
    exec 7>"$E2E_DIR/sdl.in"
    wait_until grep -q '^shown$' "$E2E_DIR/sdl.out" || fail "$how: the SDL2 window did not show: $(cat "$E2E_DIR/sdl.out")"
    holds_for $((4 * DELAY)) screen_lit || fail "$how: the screen blanked while the SDL2 window ran"
    status=$("$ORVANE_BIN" --status 2>&1) || fail "$how: --status failed: $status"
    grep -q "$hold" <<<"$status" || fail "$how: no $hold hold while the SDL2 window ran: $status"
    pass "$how: an SDL2 window holds past $((4 * DELAY)) s for a delay of $DELAY s: $(tr '\n' ' ' <<<"$status")"

    exec 7>&-
    wait_until ended "$SDL_PID" || fail "$how: the SDL2 program did not end when its input closed"
    stop_process TERM "$SDL_PID"
    blanks_after "the SDL2 program $how ended" "$DELAY"
}

# SDL2 asks the session bus first, and the X server when it has no bus.
sdl_holds dbus "with the session bus"
sdl_holds x-suspend "without a session bus" -u DBUS_SESSION_BUS_ADDRESS
