#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver in a Wayland session, on Debian's headless sway (which offers
# org_kde_kwin_idle) with XWayland: a person typing into a native Wayland
# window (foot) for longer than the delay is never blanked under; once idle,
# the screen blanks after the delay; a key typed into the Wayland window, or
# the pointer moved, lights it again; the cover is a black layer-shell overlay
# besides XWayland's, and goes when lit; an idle inhibitor the compositor holds
# for a window holds the saver too. --status says where the input comes from.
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
overlays_are() { [ "$(sway_layers tessmir)" = "$1" ]; }
wait_until overlays_are "1 0" || fail "no layer-shell overlay while dark: $(sway_layers tessmir) made and gone"
pass "dark: one black overlay on the one output"
sway_key
wait_within "$E2E_SLACK" sway_lit || fail "a key typed into foot did not light the screen"
pass "a key typed into the Wayland window lit the screen"
wait_until overlays_are "1 1" || fail "the overlay stayed when lit: $(sway_layers tessmir) made and gone"
pass "lit: the overlay went"

wait_within $((4 + E2E_SLACK)) sway_black || fail "idle again, the screen did not blank"
sway_pointer 300 300
wait_within "$E2E_SLACK" sway_lit || fail "the pointer moved did not light the screen"
pass "the pointer moved lit the screen"

# The compositor's own idle inhibitor for foot's window: no idle news, no blank.
as_sway_user swaymsg '[app_id=foot] inhibit_idle open' >/dev/null
sway_key
holds_for $((4 + 4)) sway_lit || fail "the screen blanked while foot's window held an idle inhibitor"
as_sway_user swaymsg '[app_id=foot] inhibit_idle none' >/dev/null
sway_key
wait_within $((4 + E2E_SLACK)) sway_black || fail "with the inhibitor gone, the screen did not blank"
pass "an idle inhibitor held by the compositor for foot holds the saver; gone, it blanks"
