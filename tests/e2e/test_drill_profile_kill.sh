#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drill: 1000 saves through the real profile store, each in a process killed
# with SIGKILL at a random moment (drill_profile_saves forks them). After every
# kill the profile must be exactly the file some finished save left (every
# other line byte for byte, both entries whole), the save numbers must never
# go back, and at most one temporary file of a save killed halfway may lie
# beside it until the next save removes it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
DRILL_SAVES="$TOOLS/drill_profile_saves"
[ -x "$DRILL_SAVES" ] || fail "drill_profile_saves is not built: $DRILL_SAVES"
config_on_tmpfs
rounds=${DRILL_ROUNDS:-1000}
seed=${DRILL_SEED:-$RANDOM}
profile="$XDG_CONFIG_HOME/orvane/profile.ini"
mkdir -p "$(dirname "$profile")"

note "profile on $(df --output=fstype "$XDG_CONFIG_HOME" | tail -1), seed $seed"
figures=$("$DRILL_SAVES" drill "$profile" "$rounds" "$seed") || fail "the drill broke a rule (seed $seed)"
read -r _ done _ ms _ save_us _ changed _ halfway _ saves <<<"$figures"
note "$done kills in $ms ms (one save number takes $save_us us): $changed changed the profile," \
    "$halfway caught a save halfway, $saves save numbers finished"

expect "rounds run" "$done" "$rounds"
((changed * 4 >= rounds)) || fail "only $changed of $rounds rounds finished a save: the kills came too early"
((halfway * 20 >= rounds)) || fail "only $halfway of $rounds kills caught a save halfway"
read -r p c <<<"$("$DRILL_SAVES" check "$profile")" || fail "the profile the drill left is damaged"
expect "the last save number the profile holds" "$p" "$saves"
pass "every one of $rounds killed saves left the old or the new profile"
