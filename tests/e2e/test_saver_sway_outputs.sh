#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The corners on two outputs side by side, on Debian's headless sway: only
# the outer ones count. The pointer at the right output's top-right corner
# blanks at once; at the left output's top-right, where the way goes on to
# the right output, nothing happens; the cover covers both outputs. With the
# left output moved down, the right one lies up-right of it: the left
# output's top-right leads on across the diagonal and is no corner either,
# as on X, while its bottom-right now is one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_sway --outputs 2
store_config saverDelay=60
start_foot
start_virtual_pointer
wait_until sway_lit || fail "foot did not paint"
sway_user_prefix
start_orvane --ready "${SWAY_AS[@]}" "$SWAY_ORVANE"
expect "the screen XWayland shows" "$(screen_size)" "2048x768"

# The right output's two corners; the left output's are ways across.
corners_made() { [ "$(sway_layers tessmir)" = "0 2" ]; }
wait_until corners_made || fail "not two corner surfaces: $(sway_layers tessmir) (covers, surfaces)"
sway_pointer 1023 0
holds_for 3 sway_lit || fail "the left output's top-right, no outer corner, blanked"
pass "the top-right of the left output is no corner"
sway_pointer 2047 0
wait_within "$E2E_SLACK" sway_black || fail "the pointer at the right output's top-right corner did not blank"
covers_made() { [ "$(sway_layers tessmir)" = "2 4" ]; }
wait_until covers_made || fail "not one cover on each output: $(sway_layers tessmir) (covers, surfaces)"
pass "the right output's top-right corner blanks both outputs"
sway_pointer 500 300
wait_within "$E2E_SLACK" sway_lit || fail "the pointer moved did not light"
pass "moved away, both outputs lit"

as_sway_user swaymsg output HEADLESS-1 position 0 768 >/dev/null
diagonal_corners() { [ "$(sway_layers tessmir)" = "2 3" ]; }
wait_until diagonal_corners || fail "not three corner surfaces: $(sway_layers tessmir) (covers, surfaces)"
sway_pointer 1023 768
holds_for 3 sway_lit || fail "the left output's top-right, below the right output's bottom-left, blanked"
pass "placed diagonally, the lower output's top-right is no corner"
sway_pointer 2047 0
wait_within "$E2E_SLACK" sway_black || fail "the pointer at the upper output's top-right corner did not blank"
pass "placed diagonally, the upper output's top-right corner blanks"
