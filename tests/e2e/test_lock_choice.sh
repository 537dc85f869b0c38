#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Which locker an X session's lock runs with no [System] LockCommand: the
# first installed of xsecurelock, i3lock -n and slock (xsecurelock here);
# with none installed a lock is refused in each caller's terms, and nothing
# blanks: orvane --lock exits 1 with one line, ScreenSaver.Lock answers a
# D-Bus error, logind's Lock gets a line on stderr, and --status says
# `lock: unavailable (…)`.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
start_logind_desktop
top_window() { xwininfo -root -children | grep -E '^ +0x[0-9a-f]+ ' | head -n1; }
on_top() { [[ "$(top_window)" == *"\"$1\""* ]]; }
lock_line() { "$ORVANE_BIN" --status | sed -n 's/^lock: //p'; }

store_config saverDelay=600
start_orvane --ready
expect "--status with xsecurelock installed" "$(lock_line)" "unlocked; locker 'xsecurelock'"
"$ORVANE_BIN" --lock
wait_until on_top xsecurelock || fail "no LockCommand: xsecurelock's window is not above the cover: $(top_window)"
session_signal Unlock
wait_until desktop_shown || fail "logind's Unlock did not end xsecurelock's lock"
pass "no LockCommand: the first installed, xsecurelock, locks; logind's Unlock ends it"

stop_orvane TERM
mkdir -p "$E2E_DIR/nolockers"
ln -s /bin/sh "$E2E_DIR/nolockers/sh"
start_orvane --ready env PATH="$E2E_DIR/nolockers" "$ORVANE_BIN"
refusal="no screen locker is installed; install xsecurelock, i3lock or slock, or set [System] LockCommand"
expect "--status with no locker" "$(lock_line)" "unavailable ($refusal)"
said=$("$ORVANE_BIN" --lock 2>&1) && fail "--lock without a locker exited 0"
expect "--lock without a locker" "$said" "orvane: not locked: $refusal"
answer=$(gdbus call --session -d org.freedesktop.ScreenSaver -o /org/freedesktop/ScreenSaver \
    -m org.freedesktop.ScreenSaver.Lock 2>&1) && fail "ScreenSaver.Lock without a locker answered: $answer"
[[ "$answer" == *"org.orvane.Saver.Error.NoLocker"*"$refusal"* ]] || fail "ScreenSaver.Lock's error: $answer"
session_signal Lock
said_on_stderr() { grep -qF "logind asked to lock the screen; not locked: $refusal" "$ORVANE_LOG"; }
wait_until said_on_stderr || fail "logind's Lock without a locker said nothing: $(cat "$ORVANE_LOG")"
holds_for 2 desktop_shown || fail "a refused lock blanked the screen"
pass "no locker: --lock exits 1 with one line, ScreenSaver.Lock answers NoLocker, logind's Lock is said on stderr, nothing blanks"
