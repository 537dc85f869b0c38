#!/usr/bin/env bash
# Every process that loads libtessmir.so under the same runtime folder works
# on the one shared countdown; another runtime folder means another countdown.
set -euo pipefail
source "$(dirname "$0")/lib_saver.sh"
saver_setup

expect "settings from a first process" "$(probe_once 'adjust 1 4 0 0 0 0')" "1"
expect "a second process ticks the first one's countdown" "$(probe_once install 'tick 2' | tail -1)" "00"
expect "a third one runs it out" "$(probe_once install 'tick 2' | tail -1)" "01"

area="$XDG_RUNTIME_DIR/tessmir.shared"
expect "shared area mode and owner" "$(stat -c '%a %u' "$area")" "600 $(id -u)"

elsewhere="$WORK/elsewhere"
mkdir -m 700 "$elsewhere"
expect "another runtime folder starts from the initial values" \
    "$(XDG_RUNTIME_DIR=$elsewhere probe_once install 'tick 3' | tail -1)" "000"

chmod 644 "$area"
expect "an area others may read is not trusted: a private one, disabled" \
    "$(probe_once install 'tick 3' | tail -1)" "000"
