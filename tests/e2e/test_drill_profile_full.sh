#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drill: orvane saves onto a full file system. The profile folder is a small
# tmpfs, mounted in a mount namespace of the test's own and filled to the last
# block, so every save fails with ENOSPC. A save on SIGTERM must leave the old
# profile byte for byte and no temporary file, and orvane must still end with
# status 0; a save from the settings dialog must leave orvane running with its
# values in memory, so that once there is room again its next save writes
# them. Exit status 77 (a skip) where the machine lets the test mount nothing.
set -euo pipefail

# Once more inside a mount namespace: as root (unshare -m), else as the root of
# a user namespace of our own (unshare -rm).
if [ -z "${DRILL_IN_NAMESPACE:-}" ]; then
    for unshare in "unshare -m" "unshare -rm"; do
        if $unshare sh -c 'd=$(mktemp -d) && mount -t tmpfs -o size=16k tmpfs "$d" && umount "$d"; r=$?; rmdir "$d"; exit $r' \
            2>/dev/null; then
            DRILL_IN_NAMESPACE="$unshare" exec $unshare "$BASH" "$0" "$@"
        fi
    done
    echo "SKIP: this machine lets the test mount no tmpfs, not even in a user namespace"
    exit 77
fi

source "$(dirname "${BASH_SOURCE[0]}")/harness_dialog.sh"
e2e_begin
start_xvfb
note "in a mount namespace of its own ($DRILL_IN_NAMESPACE)"

# The folder becomes a 64 KiB tmpfs; the clean-up's removal of the test's
# folder stops at a mount point, so it is unmounted first.
mount -t tmpfs -o size=64k,mode=700 tmpfs "$XDG_CONFIG_HOME"
at_exit umount "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME/orvane"

# A stored window only 10 pixels wide: orvane fits it to the clock text, so
# every save it makes differs from this file.
cat >"$PROFILE" <<EOF
; kept by every save
[Orvane]
Position = $(position_hex 200 200 210 220)
Config = $(config_hex 1 1024 0 1 1 1 1 1 600)
Note = the old profile
EOF
cp "$PROFILE" "$E2E_DIR/old.ini"

fill_up() {
    dd if=/dev/zero of="$XDG_CONFIG_HOME/filler" bs=4k 2>/dev/null || true
    if (echo x >"$XDG_CONFIG_HOME/probe") 2>/dev/null; then
        fail "the file system still takes writes after filling it"
    fi
    rm -f "$XDG_CONFIG_HOME/probe"
    note "file system full: $(df --output=avail -B1 "$XDG_CONFIG_HOME" | tail -1 | tr -d ' ') bytes free"
}

profile_untouched() {
    cmp -s "$PROFILE" "$E2E_DIR/old.ini" || fail "$1: the profile changed: $(cat "$PROFILE")"
    local leftovers
    leftovers=$(find "$XDG_CONFIG_HOME/orvane" -name 'profile.ini.saving-*' | wc -l)
    expect "$1: temporary files beside the profile" "$leftovers" 0
}

fill_up

note "SIGTERM on a full file system, orvane under strace"
# Until the window shows ORVANE_PID is the tracer, which ends when orvane does.
start_orvane --window strace -f -qq -o "$E2E_DIR/strace.log" -e trace=write,rename "$ORVANE_BIN"
kill -TERM "$(pgrep -P "$ORVANE_PID")"
wait_for_orvane_end "orvane did not end on SIGTERM" # strace ends as orvane did
expect "orvane's end after its save failed" "$(how_it_ended "$ORVANE_STATUS")" "exit 0"
grep -q 'write(.*= -1 ENOSPC' "$E2E_DIR/strace.log" || fail "no save ran into ENOSPC: $(cat "$E2E_DIR/strace.log")"
note "the saves ran into ENOSPC: $(grep -c 'write(.*= -1 ENOSPC' "$E2E_DIR/strace.log") writes"
! grep -q 'rename(' "$E2E_DIR/strace.log" || fail "a save replaced the file: $(grep 'rename(' "$E2E_DIR/strace.log")"
profile_untouched "after SIGTERM"

note "the dialog's Ok on a full file system"
start_orvane --window
open_dialog
xte "key Return"
wait_dialog_closed
holds_for 1 kill -0 "$ORVANE_PID" || true # a failed save that ended orvane would end it at once
expect_orvane_running
[ -n "$(frame_window)" ] || fail "orvane's window is gone after the failed save"
note "orvane runs on after the failed save"
profile_untouched "after Ok"

note "room again: the next save writes what orvane held in memory"
rm "$XDG_CONFIG_HOME/filler"
stop_orvane TERM
expect "orvane's end after its save" "$(how_it_ended "$ORVANE_STATUS")" "exit 0"
read -r left bottom right top <<<"$(hex_to_longs "$(profile_value Position)")"
expect "stored height and vertical place" "$bottom $top" "200 220"
((right - left > 10)) || fail "the saved window is $((right - left)) pixels wide, not fitted to the clock text"
expect "saved Config" "$(profile_value Config)" "hex:010000040000010001000100010001005802"
grep -qx '; kept by every save' "$PROFILE" && grep -qx 'Note = the old profile' "$PROFILE" ||
    fail "the save lost other lines: $(cat "$PROFILE")"
pass "saves onto a full file system keep the old profile and orvane running"
