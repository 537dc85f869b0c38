#!/usr/bin/env bash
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

source "$(dirname "$0")/lib_drill.sh"
source "$(dirname "$0")/harness_dialog.sh"
drill_begin
start_xvfb
note "in a mount namespace of its own ($DRILL_IN_NAMESPACE)"

# The folder becomes a 64 KiB tmpfs; harness.sh's clean-up then removes nothing
# below the mount point, so it is unmounted first.
mount -t tmpfs -o size=64k,mode=700 tmpfs "$XDG_CONFIG_HOME"
trap 'umount "$XDG_CONFIG_HOME" 2>/dev/null; drill_cleanup' EXIT
mkdir -p "$XDG_CONFIG_HOME/orvane"

# A stored window only 10 pixels wide: orvane fits it to the clock text, so
# every save it makes differs from this file.
cat >"$PROFILE" <<'EOF'
; kept by every save
[Orvane]
Position = hex:c8000000c8000000d2000000dc000000
Config = hex:010000040000010001000100010001005802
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
    expect_eq "$leftovers" 0 "$1: temporary files beside the profile"
}

fill_up

note "SIGTERM on a full file system, orvane under strace"
strace -f -qq -o "$E2E_DIR/strace.log" -e trace=write,rename "$ORVANE_BIN" >"$E2E_DIR/orvane.log" 2>&1 &
DRILL_PIDS=($!)
ORVANE_PID=${DRILL_PIDS[0]} # until the window shows: the tracer ends when orvane does
wait_for_window
kill -TERM "$(pgrep -P "${DRILL_PIDS[0]}")"
status=0
wait "${DRILL_PIDS[0]}" || status=$? # strace ends as orvane did
DRILL_PIDS=()
expect_eq "$(how_it_ended "$status")" "exit 0" "orvane's end after its save failed"
grep -q 'write(.*= -1 ENOSPC' "$E2E_DIR/strace.log" || fail "no save ran into ENOSPC: $(cat "$E2E_DIR/strace.log")"
note "the saves ran into ENOSPC: $(grep -c 'write(.*= -1 ENOSPC' "$E2E_DIR/strace.log") writes"
! grep -q 'rename(' "$E2E_DIR/strace.log" || fail "a save replaced the file: $(grep 'rename(' "$E2E_DIR/strace.log")"
profile_untouched "after SIGTERM"

note "the dialog's Ok on a full file system"
start_orvane
wait_for_window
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
expect_eq "$(how_it_ended "$ORVANE_STATUS")" "exit 0" "orvane's end after its save"
read -r left bottom right top <<<"$(hex_to_longs "$(profile_value Position)")"
expect_eq "$bottom $top" "200 220" "stored height and vertical place"
((right - left > 10)) || fail "the saved window is $((right - left)) pixels wide, not fitted to the clock text"
expect_eq "$(profile_value Config)" "hex:010000040000010001000100010001005802" "saved Config"
grep -qx '; kept by every save' "$PROFILE" && grep -qx 'Note = the old profile' "$PROFILE" ||
    fail "the save lost other lines: $(cat "$PROFILE")"
echo "ok - saves onto a full file system keep the old profile and orvane running"
