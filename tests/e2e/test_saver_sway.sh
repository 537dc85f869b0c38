#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver in a Wayland session, on Debian's headless sway (which offers
# org_kde_kwin_idle) with XWayland: a person typing into a native Wayland
# window (foot) for longer than the delay is never blanked under; once idle,
# the screen blanks after the delay; a key typed into the Wayland window, or
# the pointer moved, lights it again; the cover is a black layer-shell
# overlay beside XWayland's, and goes when lit; the pointer at the output's
# top-right corner blanks at once and moved away lights, at its bottom-right
# the countdown holds past the delay (a virtual pointer gives the headless
# seat a pointer, so sway's cursor enters the saver's corner surfaces); the
# idle inhibitor the compositor holds for a window, and a native window's
# own, hold the saver. --status says where the input comes from. The idle
# news and the surfaces share one connection to the compositor.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_sway
store_config saverDelay=4
start_foot
wait_until sway_lit || fail "foot did not paint"
sway_user_prefix
start_orvane --ready "${SWAY_AS[@]}" "$SWAY_ORVANE"

input=$(sway_status | sed -n 's/^input: //p')
expect "the input's source" "$input" "wayland, org_kde_kwin_idle"
sway_status --json | grep -q '"input": "wayland, org_kde_kwin_idle"' || fail "the JSON status names no input: $(sway_status --json)"

# One key every half second into foot, for three times the delay.
(while :; do
    sway_key
    sleep 0.5
done) &
typer=$!
stop_at_exit "$typer"
holds_for 12 sway_lit || fail "the screen blanked while a person typed into a Wayland window"
stop_process TERM "$typer"
pass "12 s of typing into foot with a 4 s delay: never blanked"

wait_within $((4 + E2E_SLACK)) sway_black || fail "idle, the screen did not blank after the delay"
pass "idle: blanked after the delay"
# The output's two corners, and while dark its cover.
overlays_are() { [ "$(sway_layers tessmir)" = "$1" ]; }
wait_until overlays_are "1 3" || fail "no layer-shell cover while dark: $(sway_layers tessmir) (covers, surfaces)"
pass "dark: one black overlay on the one output, beside its two corners"
# The idle news and the surfaces share the saver's one connection.
expect "the saver's connections to the compositor" "$(wayland_connections "$ORVANE_PID")" 1
sway_key
wait_within "$E2E_SLACK" sway_lit || fail "a key typed into foot did not light the screen"
pass "a key typed into the Wayland window lit the screen"
wait_until overlays_are "1 2" || fail "the overlay stayed when lit: $(sway_layers tessmir) (covers, surfaces)"
pass "lit: the overlay went, the corners stay"

wait_within $((4 + E2E_SLACK)) sway_black || fail "idle again, the screen did not blank"
sway_pointer 300 300
wait_within "$E2E_SLACK" sway_lit || fail "the pointer moved did not light the screen"
pass "the pointer moved lit the screen"

start_virtual_pointer
sway_pointer 1023 0
wait_within "$E2E_SLACK" sway_black || fail "the pointer at the top-right corner did not blank"
sway_pointer 500 300
wait_within "$E2E_SLACK" sway_lit || fail "the pointer moved out of the top-right corner did not light"
pass "the top-right corner blanks at once; moved away, lit"
sway_pointer 1023 767
holds_for $((4 + 4)) sway_lit || fail "the screen blanked with the pointer at the bottom-right corner"
sway_pointer 400 300
wait_within $((4 + E2E_SLACK)) sway_black || fail "out of the bottom-right corner, the screen did not blank"
sway_key
wait_within "$E2E_SLACK" sway_lit || fail "a key did not light the screen"
pass "the bottom-right corner holds past the delay; out of it, the countdown runs"

# The compositor's own idle inhibitor for foot's window: no idle news, no blank.
as_sway_user swaymsg '[app_id=foot] inhibit_idle open' >/dev/null
sway_key
holds_for $((4 + 4)) sway_lit || fail "the screen blanked while foot's window held an idle inhibitor"
as_sway_user swaymsg '[app_id=foot] inhibit_idle none' >/dev/null
sway_key
wait_within $((4 + E2E_SLACK)) sway_black || fail "with the inhibitor gone, the screen did not blank"
pass "an idle inhibitor held by the compositor for foot holds the saver; gone, it blanks"

# A native client's own inhibitor (zwp_idle_inhibit_manager_v1), as a video
# player takes it while it shows.
sway_key
wait_within "$E2E_SLACK" sway_lit || fail "a key did not light the screen"
start_idle_inhibitor
holds_for $((4 + 4)) sway_lit || fail "the screen blanked while a native window held an idle inhibitor"
stop_process TERM "$INHIBITOR_PID"
wait_within $((4 + E2E_SLACK)) sway_black || fail "with the native window gone, the screen did not blank"
pass "a native window's idle inhibitor holds the saver; gone, it blanks"
