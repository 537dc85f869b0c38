#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The warning before the blank in a Wayland session, on Debian's headless
# sway: the dim is a translucent layer-shell overlay (not an X window on
# XWayland, where no compositing manager runs); the screen's brightness, as
# the compositor shows it, falls step by step during the warning; a key typed
# into a native window (foot, white so the fall shows) restores full
# brightness, the overlay goes and no blank follows; the warning running out
# blanks as before, the overlay going under the cover; orvane killed during
# the warning leaves the screen at full brightness.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
DELAY=16 WARN=8
e2e_begin
start_sway
store_config saverDelay=$DELAY
printf '[System]\nWarnSeconds = %s\n' "$WARN" >>"$PROFILE"
start_foot --override=colors.background=ffffff
wait_until sway_lit || fail "foot did not paint"
sway_user_prefix
start_orvane --ready "${SWAY_AS[@]}" "$SWAY_ORVANE"

# The screen's mean brightness as the compositor shows it, 0 to 1000.
brightness() { as_sway_user grim -t ppm - | convert ppm:- -colorspace gray -format '%[fx:int(mean*1000)]' info:; }
bright() { (($(brightness) >= FULL - 10)); }
# Dimmed below $1 but not black: a translucent dim, not the cover.
dimmed_below() {
    local level
    level=$(brightness)
    ((level < $1 && level > 0)) || return 1
    LEVEL=$level
}
warning_shown() { sway_status 2>/dev/null | grep -q '^warning: [0-9]* s left$'; }
dims_are() { [ "$(sway_layers tessmir-warning)" = "$1" ]; }
x_dim_mapped() { window_shown tessmir-warning; }

# wait_for_dim: a key, full brightness, then the warning's fall; LEVEL is the
# first dimmed level seen.
wait_for_dim() {
    sway_key
    wait_within "$E2E_SLACK" bright || fail "full brightness did not come back after a key: $(brightness) of $FULL"
    wait_within $((DELAY - WARN + E2E_SLACK)) dimmed_below $((FULL - 30)) ||
        fail "the brightness did not fall in the warning: $(brightness) of $FULL"
}

sway_key
FULL=$(brightness)
((FULL > 500)) || fail "the white terminal reads dark: $FULL"

wait_for_dim
warning_shown || fail "dimmed, but --status shows no warning: $(sway_status)"
first=$LEVEL
wait_within "$WARN" dimmed_below $((first - 60)) || fail "the brightness fell no further than $first of $FULL"
pass "brightness $FULL at rest, $first and then $LEVEL during the warning"
dims_are "1 1" || fail "not one translucent overlay: $(sway_layers tessmir-warning) (made, surfaces)"
x_dim_mapped && fail "the X dim shows on XWayland as well"
pass "the dim is one layer-shell overlay over the one output, no X window"

sway_key
wait_within "$E2E_SLACK" bright || fail "a key in the warning did not restore full brightness: $(brightness) of $FULL"
wait_until dims_are "1 0" || fail "the overlay stayed after a key: $(sway_layers tessmir-warning) (made, surfaces)"
holds_for $((DELAY - WARN - 2)) sway_lit || fail "the screen blanked after a key called the warning off"
pass "a key typed into foot restored full brightness, the overlay went, no blank followed"

wait_for_dim
wait_within $((WARN + E2E_SLACK)) sway_black || fail "the warning ran out and the screen did not blank"
wait_until dims_are "2 0" || fail "the overlay stayed under the cover: $(sway_layers tessmir-warning) (made, surfaces)"
pass "the warning ran out: black, the overlay gone under the cover"

wait_for_dim
stop_orvane KILL
wait_within "$E2E_SLACK" bright || fail "orvane killed in the warning left the screen dim: $(brightness) of $FULL"
pass "orvane killed in the warning: full brightness"
