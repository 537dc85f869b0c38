#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# [System] IgnoreHolds and MaxHoldSeconds against real bus inhibitors: a
# program the list names (by the process name the bus gives) holds nothing,
# and --status lists its hold as ignored with its age; a program it does not
# name still holds. With MaxHoldSeconds a hold older than that ends once,
# with a line on stderr, and the countdown runs out after it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_xvfb
start_backdrop
# The same inhibitor under two process names.
cp "$TOOLS/bus_inhibitor" "$E2E_DIR/gamestore"
cp "$TOOLS/bus_inhibitor" "$E2E_DIR/player"

# start_holder PROGRAM: it takes one inhibitor and keeps it while the test runs.
start_holder() {
    mkfifo "$E2E_DIR/$1.in"
    "$E2E_DIR/$1" "$1" "held by $1" <"$E2E_DIR/$1.in" >"$E2E_DIR/$1.out" &
    stop_at_exit $!
    exec {fd}>"$E2E_DIR/$1.in"
    wait_until test -s "$E2E_DIR/$1.out" || fail "$1 got no cookie"
}
status_has() { "$ORVANE_BIN" --status | grep -q "$1"; }
# lines_at_least N FILE: read anew at each look of a wait.
lines_at_least() { (($(wc -l <"$2") >= $1)); }

store_config saverDelay=6
store_system "IgnoreHolds = steam, gamestore"
start_orvane --ready
wait_until bus_name_owned org.freedesktop.ScreenSaver || fail "orvane did not take org.freedesktop.ScreenSaver"
xte 'key a'
start_holder gamestore
wait_within $((6 + E2E_SLACK)) screen_black || fail "an ignored program's hold kept the screen lit"
pass "a hold of a program IgnoreHolds names does not hold"
wait_until status_has $'gamestore\tgamestore\t[0-9]* s\tignored' || fail "--status does not show the hold ignored: $("$ORVANE_BIN" --status)"
"$ORVANE_BIN" --status | grep -q '^IgnoreHolds: steam, gamestore$' || fail "--status does not show IgnoreHolds"
json=$("$ORVANE_BIN" --status --json)
[[ "$json" == *'"process": "gamestore", "age_seconds": '*', "ignored": true}'* ]] || fail "--status --json: $json"
[[ "$json" == *'"settings": {"IgnoreHolds": "steam, gamestore", "MaxHoldSeconds": "0", "CornerDwell": "0"}'* ]] ||
    fail "--status --json lacks the settings: $json"
pass "--status and --status --json list it as ignored, with its process and age"

xte 'key a'
wait_until screen_lit || fail "a key did not light the screen"
start_holder player
holds_for 12 screen_lit || fail "a program IgnoreHolds does not name did not hold"
pass "a program the list does not name still holds"
stop_orvane KILL

printf 'MaxHoldSeconds = 10\n' >>"$XDG_CONFIG_HOME/orvane/profile.ini"
start_orvane --ready
wait_until bus_name_owned org.freedesktop.ScreenSaver || fail "orvane did not come back on the bus"
echo inhibit >&"$fd" # the player's connection stays; a new hold is taken at once
wait_until lines_at_least 2 "$E2E_DIR/player.out" || fail "the player got no second cookie"
taken=$(now_ms)
holds_for 8 screen_lit || fail "the player's hold did not hold within its 10 seconds"
wait_within $((10 + 6 + E2E_SLACK)) screen_black || fail "MaxHoldSeconds did not end the hold"
pass "MaxHoldSeconds ended the hold: blank $(($(now_ms) - taken)) ms after it was taken"
end_said() { grep -q "tessmir: ended the hold of player (player, :[0-9.]*) after 1[0-9] s: MaxHoldSeconds is 10" "$ORVANE_LOG"; }
wait_until end_said || fail "no line on stderr for the ended hold: $(cat "$ORVANE_LOG")"
expect "lines for the ended hold" "$(grep -c 'ended the hold' "$ORVANE_LOG")" 1
pass "the end is said once on stderr"
