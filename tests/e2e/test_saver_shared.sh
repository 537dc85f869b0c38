#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every process that loads libtessmir.so under the same runtime folder works
# on the one shared countdown while any of them holds it; once the last has
# ended the next starts afresh. Another runtime folder means another countdown.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_probe.sh"
e2e_begin
start_xvfb

probe_start
expect "settings from a first process, which stays" "$(probe 'adjust 1 4 0 0 0 0')" "1"
expect "a second process ticks the first one's countdown" "$(probe_once install 'tick 2' | tail -1)" "00"
expect "a third one runs it out" "$(probe_once install 'tick 2' | tail -1)" "01"
expect "the first one sees the screen blanked" "$(probe tick)" "1"
probe_stop
expect "with every user gone the next starts afresh: not blanked, no countdown" \
    "$(probe_once 'tick 3')" "000"
expect "and counts its own delay from the start" "$(probe_once install 'adjust 1 2 0 0 0 0' 'tick 2' | tail -1)" "01"

area="$XDG_RUNTIME_DIR/tessmir.shared@$DISPLAY"
expect "shared area mode and owner" "$(stat -c '%a %u' "$area")" "600 $(id -u)"

elsewhere="$E2E_DIR/elsewhere"
mkdir -m 700 "$elsewhere"
expect "another runtime folder starts from the initial values" \
    "$(XDG_RUNTIME_DIR=$elsewhere probe_once install 'tick 3' | tail -1)" "000"

chmod 644 "$area"
expect "an area others may read is not trusted: a private one, disabled" \
    "$(probe_once install 'tick 3' | tail -1)" "000"
