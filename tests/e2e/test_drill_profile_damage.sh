#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drill: 100 damaged or random profiles (random bytes, truncated hex, huge
# lines, NULs, CRLF and lone CRs, duplicated sections and keys, sections
# without keys, garbage around valid entries, rectangles at the ends of the
# 32-bit range). Each is loaded and saved through the real store as orvane
# does, and by orvane itself (ten at a time on one Xvfb, each with its own
# profile folder, saving on SIGTERM). Every save must use the defaults where
# an entry is damaged and the stored record where it is whole, and keep every
# other line of the file byte for byte. ORVANE_BIN may name a sanitizer build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
DRILL_DAMAGE="$TOOLS/drill_profile_damage"
[ -x "$DRILL_DAMAGE" ] || fail "drill_profile_damage is not built: $DRILL_DAMAGE"
[ -x "$ORVANE_BIN" ] || fail "orvane is not built: $ORVANE_BIN"
start_xvfb

COUNT=100
BATCH=10 # orvanes started at once
seed=${DRILL_SEED:-$RANDOM}
profiles="$E2E_DIR/profiles"
"$DRILL_DAMAGE" make "$profiles" "$COUNT" "$seed"
note "$COUNT damaged profiles from seed $seed"
started=$(now_us)

# Through the store, all of them.
declare -A outcomes=()
for ((n = 0; n < COUNT; n++)); do
    outcome=$("$DRILL_DAMAGE" store "$profiles/$n/orvane/profile.ini") ||
        fail "profile $n (seed $seed): the store's save broke a rule"
    outcomes[$outcome]=$((${outcomes[$outcome]:-0} + 1))
done
for outcome in "${!outcomes[@]}"; do note "store: ${outcomes[$outcome]} saves with $outcome"; done
note "the store loaded and saved them in $((($(now_us) - started) / 1000)) ms"
((${#outcomes[@]} >= 3)) || fail "the profiles gave too few kinds of outcome: ${!outcomes[*]}"

# orvane's own start, load and save: each in its own profile and runtime
# folder, so no two share a profile or a saver area. RUNNING are the orvanes
# started and not yet ended.
RUNNING=()
orvane_in() {
    local folder=$1
    mkdir -p "$folder/runtime"
    chmod 700 "$folder/runtime"
    XDG_CONFIG_HOME="$folder" XDG_RUNTIME_DIR="$folder/runtime" "$ORVANE_BIN" >"$folder/orvane.log" 2>&1 &
    RUNNING+=($!)
    stop_at_exit $!
}

shows_window() {
    [ -n "$(xdotool search --onlyvisible --pid "$1" --class '^Orvane$' 2>/dev/null)" ]
}

shows_window_or_ended() {
    shows_window "$1" || ended "$1"
}

# Waits until every orvane of RUNNING shows its window, ends each with
# SIGTERM (which saves) and checks that it exited with status 0.
save_and_end_all() {
    local pid status
    for pid in "${RUNNING[@]}"; do
        wait_until shows_window_or_ended "$pid" || true
        shows_window "$pid" || fail "orvane $pid showed no window"
    done
    kill -TERM "${RUNNING[@]}"
    for pid in "${RUNNING[@]}"; do
        status=0
        wait "$pid" || status=$?
        forget_process "$pid"
        ((status == 0)) || fail "orvane $pid ended with $(how_it_ended "$status") after SIGTERM"
    done
    RUNNING=()
}

orvane_in "$E2E_DIR/reference"
save_and_end_all
read -r _ _ right top <<<"$("$DRILL_DAMAGE" position "$E2E_DIR/reference/orvane/profile.ini")" ||
    fail "orvane saved no Position without a profile"
note "the default frame ends at x $right, y $top"

saved=0
started=$(now_us)
for ((first = 0; first < COUNT; first += BATCH)); do
    batch=()
    for ((n = first; n < COUNT && n < first + BATCH; n++)); do
        cp "$profiles/$n/orvane/profile.ini" "$profiles/$n/before.ini"
        orvane_in "$profiles/$n"
        batch+=("$n")
    done
    save_and_end_all
    for n in "${batch[@]}"; do
        "$DRILL_DAMAGE" check "$profiles/$n/before.ini" "$profiles/$n/orvane/profile.ini" "$profiles/$n/intent" \
            "$right" "$top" >/dev/null || fail "profile $n (seed $seed): orvane's save broke a rule"
        saved=$((saved + 1))
    done
done
note "orvane started, loaded and saved $saved damaged profiles in $((($(now_us) - started) / 1000)) ms"
pass "$COUNT damaged profiles through the store and $saved through orvane: defaults where damaged, every other line kept"
