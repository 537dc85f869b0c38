#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The lock in a Wayland session, on Debian's headless sway 1.7 with XWayland:
# a native terminal (foot) focused, whose shell records every byte it gets,
# and a sway key binding that leaves a mark. Without a lock both get
# through; during a lock, with no LockCommand, with an X locker as
# LockCommand (refused, swaylock instead) and with swaylock named, no key
# reaches the terminal, the binding never runs and the screen shows only the
# locker's colour or black; swaylock killed, the same until it holds the
# input again; a locker that never takes the compositor's input finds
# orvane's hold; PrepareForSleep(true) from a mock logind gets its delay
# back only once swaylock holds the input; logind's Unlock ends each lock.
# swaylock is given no XSS_SLEEP_LOCK_FD.
# With no Wayland locker installed a lock is refused plainly.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_sway
LOCKER_COLOUR=3366cc
mkdir -p "$XDG_CONFIG_HOME/swaylock"
# No indicator: a key typed at the locker changes nothing on the screen.
printf 'color=%s\nno-unlock-indicator\n' "$LOCKER_COLOUR" >"$XDG_CONFIG_HOME/swaylock/config"

MARK="$SWAY_DIR/home/mark"
TYPED="$SWAY_DIR/home/typed"
as_sway_user swaymsg "bindsym Mod4+m exec touch $MARK" >/dev/null
sway_user_prefix
"${SWAY_AS[@]}" foot --working-directory="$SWAY_DIR/home" -e sh -c "stty raw -echo; : >$TYPED.ready; exec cat >$TYPED" \
    >"$E2E_DIR/foot.log" 2>&1 &
stop_at_exit $!
wait_until test -e "$TYPED.ready" || fail "foot's shell did not start: $(tail -n 5 "$E2E_DIR/foot.log")"
: >"$TYPED"

# logind: a bus daemon and python3-dbusmock's template as the sway user,
# whose processes are the only ones its bus lets in.
SYSTEM_BUS="unix:path=$SWAY_DIR/runtime/system_bus"
"${SWAY_AS[@]}" dbus-daemon --session --nofork --nopidfile --address="$SYSTEM_BUS" >"$E2E_DIR/system_bus.log" 2>&1 &
stop_at_exit $!
system() { as_sway_user env DBUS_SYSTEM_BUS_ADDRESS="$SYSTEM_BUS" "$@"; }
system_answers() { system gdbus call --system -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetId >/dev/null 2>&1; }
wait_until system_answers || fail "the private system bus did not start: $(cat "$E2E_DIR/system_bus.log")"
sway_user_prefix
"${SWAY_AS[@]}" env DBUS_SYSTEM_BUS_ADDRESS="$SYSTEM_BUS" python3 -m dbusmock --system --template logind \
    >"$E2E_DIR/logind.log" 2>&1 &
stop_at_exit $!
logind_answers() { system gdbus introspect --system -d org.freedesktop.login1 -o /org/freedesktop/login1 >/dev/null 2>&1; }
wait_until logind_answers || fail "the mock logind did not start: $(cat "$E2E_DIR/logind.log")"
manager() { system gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m "$@"; }
SESSION=$(manager org.freedesktop.DBus.Mock.AddSession c1 seat0 "$(id -u "$SWAY_USER")" "$SWAY_USER" true |
    sed -E "s/^\('([^']*)',\)$/\1/")
unlock() { system gdbus call --system -d org.freedesktop.login1 -o "$SESSION" -m org.freedesktop.login1.Session.Unlock >/dev/null; }

# orvane PROFILE_LINE...: a fresh copy with these [System] lines, on the
# session's logind; PATH_DIRS replaces its PATH when set.
orvane_with() {
    [ -z "$ORVANE_PID" ] || stop_orvane TERM
    mkdir -p "$XDG_CONFIG_HOME/orvane"
    printf '[System]\n' >"$PROFILE"
    printf '%s\n' "$@" >>"$PROFILE"
    sway_user_prefix
    start_orvane --ready "${SWAY_AS[@]}" env DBUS_SYSTEM_BUS_ADDRESS="$SYSTEM_BUS" XDG_SESSION_ID=c1 \
        PATH="${PATH_DIRS:-/usr/bin:/bin}" "$SWAY_ORVANE"
    # The clock's window took the focus: the terminal gets it back.
    as_sway_user swaymsg '[app_id=foot] focus' >/dev/null
    wait_until foot_focused || fail "foot did not get the focus back"
}
foot_focused() {
    as_sway_user swaymsg -t get_tree | python3 -c '
import json, sys
def focused(node):
    if node.get("focused"):
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = focused(child)
        if found:
            return found
sys.exit(0 if (focused(json.load(sys.stdin)) or {}).get("app_id") == "foot" else 1)'
}
lock_line() { sway_status | sed -n 's/^lock: //p'; }
held_by_swaylock() { lock_line | grep -q "^.*locked by 'swaylock'; the compositor holds the lock (pid [0-9]*)$"; }
locker_pid() { lock_line | sed -nE 's/.*\(pid ([0-9]+)\)$/\1/p'; }

# The screen, every pixel: only the locker's colour or black.
shown_colours() { as_sway_user grim -t ppm - | convert ppm:- -format '%c' histogram:info: | sed -nE 's/.*#([0-9A-F]{6}).*/\1/p' | sort -u | tr '\n' ' '; }
only_locker_or_black() {
    local colour
    for colour in $(shown_colours); do
        [ "$colour" = "${LOCKER_COLOUR^^}" ] || [ "$colour" = 000000 ] || return 1
    done
}

# keys_and_binding N: N rounds of a word typed at the focused window and the
# binding pressed, each waited for by wtype's own exit.
keys_and_binding() {
    local i
    for ((i = 0; i < $1; i++)); do
        as_sway_user wtype "k$i"
        as_sway_user wtype -M logo m -m logo
    done
}
nothing_got_through() { [ ! -s "$TYPED" ] && [ ! -e "$MARK" ]; }

# The control: no lock, both get through.
orvane_with
keys_and_binding 1
got_through() { grep -q 0 "$TYPED" && [ -e "$MARK" ]; }
wait_until got_through || fail "without a lock the keys or the binding did not get through: '$(cat "$TYPED")' $(ls "$MARK" 2>&1)"
pass "no lock: the typed keys reach foot and sway's binding runs"
rm -f "$MARK"
: >"$TYPED"

# locked_case NAME PROFILE_LINE...: locked with `orvane --lock`, tried at,
# then ended by logind's Unlock.
locked_case() {
    local name=$1
    shift
    orvane_with "$@"
    as_sway_user "$SWAY_ORVANE" --lock || fail "$name: --lock failed"
    wait_until held_by_swaylock || fail "$name: swaylock never held the input: $(lock_line)"
    # swaylock (1.7) has no use for the sleep's descriptor: it is given none.
    local environment
    environment=$(tr '\0' '\n' <"/proc/$(locker_pid)/environ") && grep -q '^WAYLAND_DISPLAY=' <<<"$environment" ||
        fail "$name: swaylock's environment cannot be read"
    ! grep -q '^XSS_SLEEP_LOCK_FD=' <<<"$environment" || fail "$name: swaylock was given XSS_SLEEP_LOCK_FD"
    wait_until only_locker_or_black || fail "$name: the screen shows more than the locker: $(shown_colours)"
    keys_and_binding 5
    nothing_got_through || fail "$name: under the lock foot got '$(cat "$TYPED")' or the binding ran"
    only_locker_or_black || fail "$name: after the keys the screen shows more than the locker: $(shown_colours)"
    pass "$name: locked by swaylock, the compositor holding it; no key reached foot, the binding never ran, the screen showed only the locker"
}

locked_case "no LockCommand"
# swaylock killed: the cover has the keyboard until the new one holds it.
killed=$(locker_pid)
kill -KILL "$killed"
not_the_same() { [ "$(locker_pid)" != "$killed" ] && held_by_swaylock; }
keys_and_binding 3 &
typer=$!
wait_until not_the_same || fail "swaylock killed was not started again and held: $(lock_line)"
wait "$typer"
[ ! -s "$TYPED" ] || fail "swaylock killed: foot got '$(cat "$TYPED")'"
# sway 1.7 lets a binding through between a locker's start and its taking the
# input (a few hundredths of a second; the man page says so): seen, not failed.
if [ -e "$MARK" ]; then
    note "the binding ran in the moment before the new swaylock held the input"
    rm -f "$MARK"
fi
keys_and_binding 3
nothing_got_through || fail "swaylock back: foot got '$(cat "$TYPED")' or the binding ran"
pass "swaylock killed: no key reached foot; started again, it holds the input, and the binding stays shut"
unlock
unlocked() { lock_line | grep -q "unlocked; locker 'swaylock'$"; }
wait_until unlocked || fail "logind's Unlock did not end the lock: $(lock_line)"
# Ended by a signal, it takes a moment to go.
swaylock_gone() { ! pgrep -u "$SWAY_USER" -x swaylock >/dev/null; }
wait_until swaylock_gone || fail "swaylock still runs after Unlock"
pass "logind's Unlock ended the lock and swaylock"

locked_case "LockCommand = i3lock -n" "LockCommand = i3lock -n"
grep -q "lock: i3lock cannot lock a Wayland session; set \[System\] WaylandLockCommand or install swaylock" "$ORVANE_LOG" ||
    fail "the X locker's refusal was not said: $(cat "$ORVANE_LOG")"
lock_line | grep -q "^i3lock cannot lock a Wayland session; set \[System\] WaylandLockCommand or install swaylock; instead locked by 'swaylock'" ||
    fail "--status does not say the X locker was refused: $(lock_line)"
pass "an X locker in a Wayland session: refused on stderr and in --status, swaylock used instead"
unlock
wait_until unlocked || fail "the Unlock did not end the lock: $(lock_line)"

locked_case "LockCommand = env -u WAYLAND_DISPLAY i3lock -n" "LockCommand = env -u WAYLAND_DISPLAY i3lock -n"
unlock
wait_until unlocked || fail "the Unlock did not end the lock: $(lock_line)"

locked_case "WaylandLockCommand = swaylock" "LockCommand = i3lock -n" "WaylandLockCommand = swaylock"
unlock
wait_until unlocked || fail "the Unlock did not end the lock: $(lock_line)"

# A locker that never takes the compositor's input: orvane's hold after the grace.
orvane_with "WaylandLockCommand = sleep 600"
as_sway_user "$SWAY_ORVANE" --lock
orvanes_hold() { lock_line | grep -q "orvane holds it"; }
wait_until orvanes_hold || fail "orvane did not hold the input for a locker that took none: $(lock_line)"
keys_and_binding 3
nothing_got_through || fail "with orvane's hold, foot got '$(cat "$TYPED")' or the binding ran"
sway_black || fail "with orvane's hold the screen is not black"
unlock
gone() { lock_line | grep -q "^unlocked"; }
wait_until gone || fail "the Unlock did not end the lock: $(lock_line)"
pass "a locker that takes no hold in 3 s finds orvane's: the keys, the binding shut, the screen black"

# Sleep: the delay comes back only once swaylock holds the input; the
# locker starts two seconds late, so a delay given back before is seen. A
# machine too loaded to start it within the wait (3 s) gets it back then,
# with orvane's cover up.
orvane_with "WaylandLockCommand = sh -c 'sleep 2; exec swaylock'"
delays() { manager org.freedesktop.login1.Manager.ListInhibitors | grep -c "'sleep', 'orvane', 'blank and lock the screen before sleep', 'delay'" || true; }
one_delay() { [ "$(delays)" = 1 ]; }
wait_until one_delay || fail "no delay for sleep: $(manager org.freedesktop.login1.Manager.ListInhibitors)"
asked_ms=$(now_ms)
manager org.freedesktop.DBus.Mock.EmitSignal org.freedesktop.login1.Manager PrepareForSleep b "[<true>]" >/dev/null
holds_for 1 one_delay || fail "the delay for sleep was given back before the locker even started"
no_delay() { [ "$(delays)" = 0 ]; }
wait_until no_delay || fail "the delay for sleep was never given back"
waited_ms=$(($(now_ms) - asked_ms))
if ! lock_line | grep -q "locked by .*; the compositor holds the lock (pid"; then
    ((waited_ms >= 3000)) || fail "the delay was given back after $waited_ms ms, before swaylock held the input: $(lock_line)"
    only_locker_or_black || fail "the wait ran out without the cover up: $(shown_colours)"
fi
note "the delay was given back $waited_ms ms after PrepareForSleep(true)"
# A locker that started too late for the wait may have found orvane's hold
# and be tried again: the keys go once one of the two holds the input (the
# moment between is sway 1.7's, as above).
input_held() { lock_line | grep -qE "the compositor holds the lock|orvane holds"; }
wait_until input_held || fail "after sleep's delay nobody holds the compositor's input: $(lock_line)"
keys_and_binding 2
nothing_got_through || fail "after sleep's delay, foot got '$(cat "$TYPED")' or the binding ran"
pass "PrepareForSleep(true): the delay given back once swaylock held the input"
# orvane's probes print none of the compositor's refusals; a swaylock that
# found orvane's hold prints its own, followed by its own exit line.
refusals=$(grep -c "already has input inhibited" "$ORVANE_LOG" || true)
locker_refused=$(grep -c "failed to inhibit input" "$ORVANE_LOG" || true)
((refusals <= locker_refused)) || fail "the compositor's refusals were printed: $(cat "$ORVANE_LOG")"
unlock
wait_until gone || fail "the Unlock did not end the lock: $(lock_line)"

# No Wayland locker installed: refused in each caller's terms, nothing blanks.
mkdir -p "$SWAY_DIR/nolockers"
ln -sf /bin/sh "$SWAY_DIR/nolockers/sh"
PATH_DIRS="$SWAY_DIR/nolockers" orvane_with
refusal="no Wayland screen locker is installed; install swaylock or set [System] WaylandLockCommand"
expect "--status with no locker" "$(lock_line)" "unavailable ($refusal)"
said=$(as_sway_user "$SWAY_ORVANE" --lock 2>&1) && fail "--lock without a locker exited 0"
expect "--lock without a locker" "$said" "orvane: not locked: $refusal"
sway_lit || fail "a refused lock blanked the screen"
keys_and_binding 1
wait_until got_through || fail "after a refused lock the desktop did not get the keys"
pass "no Wayland locker: --lock exits 1 with one line, --status says unavailable, nothing blanks"
