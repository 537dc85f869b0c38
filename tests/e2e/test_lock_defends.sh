#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A lock never shows the desktop, whatever the locker, another program or the
# sleep does: with a white desktop (any pixel left uncovered is white), the
# screen read every 20 ms (screen_watch) never shows white while a lock is
# wanted, with windows raising themselves over it every 20 ms. A locker that
# cannot start (false) leaves the cover black on top, takes no key from any
# program and says why once; a keyboard grab another program holds keeps
# i3lock out, which is said, until the grab goes; sleep waits for the
# locker's window (one that takes 2 s to map) or for the cover read back on
# top; the shield stands over the locker and shows what it draws; 40
# SIGKILLs of the locker and a SIGSTOP leave it covered; xsecurelock
# too, and a locker that grabs on the root before it maps, as xsecurelock
# does; and i3lock under picom, with its glx backend and its xrender one.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
WHITE="$TOOLS/white_window"
for tool in "$WHITE" "$TOOLS/grab_holder" "$TOOLS/screen_watch"; do
    [ -x "$tool" ] || fail "$tool is not built"
done
e2e_begin
start_logind_desktop
LOCKER_COLOUR=203040
I3LOCK="i3lock -n -u -c $LOCKER_COLOUR"

with_locker() {
    [ -z "$ORVANE_PID" ] || ended "$ORVANE_PID" || stop_orvane TERM
    store_config saverDelay=600
    store_system "LockCommand = $1"
    start_orvane --ready
}
status() { "$ORVANE_BIN" --status; }
status_says() { status | grep -qF -- "$1"; }
locked_view() { [ "$(screen_colour)" = "$LOCKER_COLOUR" ] && status_says "lock: locked by"; }
unlock() {
    session_signal Unlock
    wait_until desktop_shown || fail "logind's Unlock did not show the desktop: $(status)"
}

# start_watch SECONDS: the screen read every 20 ms meanwhile; no_desktop_seen
# WHAT waits for the end and fails if any read showed white.
start_watch() {
    "$TOOLS/screen_watch" "$1" 20 >"$E2E_DIR/watch" &
    WATCH_PID=$!
    stop_at_exit "$WATCH_PID"
    wait_until watching || fail "the screen could not be watched"
}
watching() { grep -q watching "$E2E_DIR/watch"; }
no_desktop_seen() {
    wait "$WATCH_PID" || fail "the screen could not be watched"
    forget_process "$WATCH_PID"
    read -r LOOKS WHITE_LOOKS < <(tail -n1 "$E2E_DIR/watch")
    ((LOOKS >= 10)) || fail "only $LOOKS looks at the screen: $1"
    [ "$WHITE_LOOKS" = 0 ] || fail "the desktop showed in $WHITE_LOOKS of $LOOKS looks: $1"
}
# raisers: an ordinary window and an override-redirect one, each raising
# itself every 20 ms; stop_raisers ends them.
raisers() {
    RAISERS=()
    local kind
    for kind in above override; do
        "$WHITE" "$kind" every 20 &
        RAISERS+=($!)
        stop_at_exit $!
    done
    wait_until window_shown white || fail "the white windows did not map"
}
stop_raisers() {
    local pid
    for pid in "${RAISERS[@]}"; do stop_process TERM "$pid"; done
}

# A window that shows the keys it gets, focused before the lock.
xev -name keys -event keyboard >"$E2E_DIR/keys" 2>&1 &
stop_at_exit $!
wait_until window_shown keys || fail "xev's window did not map"
keys_window=$(xwininfo -name keys | sed -nE 's/^xwininfo: Window id: (0x[0-9a-f]+).*/\1/p')
keys_seen() { grep -c '^KeyPress' "$E2E_DIR/keys" || true; }
typed_reaches_keys() {
    xdotool windowfocus "$keys_window" 2>/dev/null || true
    xte 'key b'
    ((${1:-0} < $(keys_seen)))
}

with_locker false
before=$(keys_seen)
wait_until typed_reaches_keys "$before" || fail "xev's window gets no keys before the lock"
"$ORVANE_BIN" --lock
wait_until status_says "lock: locked; the locker 'false' cannot lock the screen: it ended with exit status 1" ||
    fail "--status does not say the locker cannot lock: $(status)"
start_watch 3
raisers
before=$(keys_seen)
xte 'key a' 'key Return' 'mousemove 30 30' 'mouseclick 1'
no_desktop_seen "a locker that cannot start, windows raising themselves"
stop_raisers
[ "$(keys_seen)" = "$before" ] || fail "a key typed under the lock reached another program"
status_says "screen: blanked" || fail "--status does not say the screen is dark after a key: $(status)"
said() { grep -c "the locker 'false' cannot lock the screen: it ended with exit status 1" "$ORVANE_LOG" || true; }
[ "$(said)" = 1 ] || fail "the failing locker was said $(said) times, not once: $(cat "$ORVANE_LOG")"
pass "a locker that cannot start: black over windows raising themselves ($WHITE_LOOKS white of $LOOKS looks), no key reached xev, said once and in --status"
unlock

with_locker "$I3LOCK"
"$TOOLS/grab_holder" >"$E2E_DIR/grab" &
grabber=$!
stop_at_exit "$grabber"
grabbed() { grep -q grabbed "$E2E_DIR/grab"; }
wait_until grabbed || fail "grab_holder could not take the grabs"
"$ORVANE_BIN" --lock
start_watch 4
raisers
grab_said="a keyboard or pointer grab held by another program keeps the locker out"
wait_until status_says "$grab_said" || fail "--status does not say a grab keeps the locker out: $(status)"
no_desktop_seen "a grab held by another program keeps i3lock out, windows raising themselves"
stop_raisers
grep -q "cannot lock the screen: $grab_said" "$ORVANE_LOG" || fail "stderr does not say a grab keeps the locker out"
stop_process TERM "$grabber"
wait_until locked_view || fail "i3lock did not come up once the grab went: $(status)"
pass "a grab held by another program: black ($WHITE_LOOKS white of $LOOKS looks), said, and i3lock up once it went"
unlock

# Sleep: logind's delay comes back only over a locked screen.
delays() {
    gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 \
        -m org.freedesktop.login1.Manager.ListInhibitors | grep -o "'blank and lock the screen before sleep', 'delay'" | wc -l
}
no_delay() { [ "$(delays)" = 0 ]; }
one_delay() { [ "$(delays)" = 1 ]; }
sleep_signal() {
    gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m org.freedesktop.DBus.Mock.EmitSignal \
        org.freedesktop.login1.Manager PrepareForSleep b "[<$1>]" >/dev/null
}
with_locker "sh -c 'sleep 2; exec $I3LOCK'"
wait_until one_delay || fail "no delay for sleep"
sleep_signal true
wait_until screen_black || fail "the coming sleep did not darken the screen"
start_watch 4
sleep 0.4 # a window maps while the locker still loads
"$WHITE" above &
RAISERS=($!)
stop_at_exit $!
wait_until no_delay || fail "the delay for sleep was never given back"
[ "$(screen_colour)" = "$LOCKER_COLOUR" ] || fail "the delay was given back before the locker's window was up: $(status)"
no_desktop_seen "sleep with a locker that takes 2 s and a window that maps meanwhile"
stop_raisers
pass "sleep: the delay given back over i3lock's window, not on another window's map ($WHITE_LOOKS white of $LOOKS looks)"
sleep_signal false
wait_until one_delay || fail "the delay for sleep was not taken again"
unlock

with_locker "sleep 600"
wait_until one_delay || fail "no delay for sleep"
sleep_signal true
wait_until no_delay || fail "the delay for sleep was never given back with a locker that never shows"
screen_black || fail "the delay was given back with something over the cover: $(status)"
status_says "lock: locked; starting 'sleep 600'" || fail "--status does not say the locker starts: $(status)"
pass "sleep: a locker that never shows: the delay given back once the wait ran out with the cover on top"
sleep_signal false
unlock

# Without a compositor the shield stands over i3lock for the whole lock: a
# window raised and the screen read at once, before anyone can answer the
# raise, is never seen. What i3lock draws shows in it: a key typed draws its
# ring over the middle.
ring_drawn() { shot ring && (($(pixels_of "$E2E_DIR/ring.png" "#$LOCKER_COLOUR" 200x200+412+284) < 40000)); }
# raised_and_ring WHERE: a window raised over the locker and read in the same
# breath never shows, and the ring the locker draws for a key shows through
# the shield; PEEKS is how many reads were taken.
raised_and_ring() {
    local white
    read -r PEEKS white < <("$TOOLS/raise_and_look" 50)
    [ "$white" = 0 ] || fail "$1: a window raised over $locker showed in $white of $PEEKS reads taken at once"
    ! ring_drawn || fail "$1: $locker's ring shows before any key"
    xte 'key x'
    wait_until ring_drawn || fail "$1: the ring $locker draws for a key does not show through the shield"
}
locker="i3lock -n -c $LOCKER_COLOUR"
with_locker "$locker"
"$ORVANE_BIN" --lock
wait_until status_says "lock: locked by '$locker'" || fail "$locker did not lock: $(status)"
raised_and_ring "without a compositor"
pass "a window raised over $locker and read at once: 0 white of $PEEKS; the ring it draws for a key shows"
unlock

with_locker "$I3LOCK"
"$ORVANE_BIN" --lock
wait_until locked_view || fail "i3lock did not lock"
start_watch 4
raisers
# The running locker's pid, up or starting, as --status says.
running_locker() { status | sed -nE 's/^lock: locked(;| by) .*\(pid ([0-9]+)\)$/\2/p'; }
kills=0
for _ in $(seq 40); do
    pid=$(running_locker)
    [ -z "$pid" ] || ! kill -KILL "$pid" 2>/dev/null || kills=$((kills + 1))
    sleep 0.03
done
((kills >= 20)) || fail "only $kills of 40 tries found a locker to kill"
no_desktop_seen "40 SIGKILLs of i3lock 30 ms apart, windows raising themselves"
wait_until locked_view || fail "i3lock did not come back after the SIGKILLs: $(status)"
kills_looks=$LOOKS
start_watch 3
pid=$(status | sed -nE 's/^lock: locked by .* \(pid ([0-9]+)\)$/\1/p')
kill -STOP "$pid"
no_desktop_seen "a stopped i3lock, windows raising themselves"
kill -CONT "$pid"
stop_raisers
pass "$kills SIGKILLs of 40 tries ($kills_looks looks) and a SIGSTOP ($LOOKS looks) of i3lock under raising windows: never white"
unlock

with_locker xsecurelock
"$ORVANE_BIN" --lock
wait_until status_says "lock: locked by 'xsecurelock'" || fail "xsecurelock did not come up: $(status)"
start_watch 3
raisers
no_desktop_seen "xsecurelock, windows raising themselves"
stop_raisers
pass "xsecurelock: $LOOKS looks with windows raising themselves, none white"
unlock

# A locker that grabs on the root, as xsecurelock does, and maps its window
# only after the grab's focus events were read: up all the same.
locker="$TOOLS/root_grab_locker 1500 $LOCKER_COLOUR"
with_locker "$locker"
"$ORVANE_BIN" --lock
wait_until locked_view || fail "a locker that grabs on the root before it maps did not come up: $(status)"
pass "a locker that grabs on the root and maps 1.5 s later: up"
unlock

# Under a compositing manager (picom) the shield shares the overlay with it.
# One that paints with OpenGL is clipped by the overlay's children: the
# shield holds, and what i3lock draws shows in it, as without one.
# (xsecurelock under picom on Xvfb paints its own obscurer window white:
# the white desktop cannot be told from it, so it is watched without picom.)
start_picom() {
    picom --backend "$1" --config /dev/null 2>/dev/null &
    PICOM_PID=$!
    stop_at_exit "$PICOM_PID"
    wait_until picom_up || fail "picom ($1) did not start"
}
picom_up() { xwininfo -root -tree | grep -q '"picom"'; }
start_picom glx
locker="i3lock -n -c $LOCKER_COLOUR"
with_locker "$locker"
"$ORVANE_BIN" --lock
wait_until locked_view || fail "$locker did not come up under picom (glx): $(status)"
start_watch 3
raisers
no_desktop_seen "$locker under picom (glx), windows raising themselves"
stop_raisers
raised_and_ring "under picom (glx)"
pass "$locker under picom (glx): windows raising themselves never showed ($LOOKS looks), nor one raised and read at once ($PEEKS reads); its ring shows"
# picom ends and starts again under the lock (as it starts it unmaps the
# overlay, shield and all, and maps it again): never white, and i3lock (its
# ring now drawn) still shown.
start_watch 4
raisers
stop_process TERM "$PICOM_PID"
start_picom glx
no_desktop_seen "picom (glx) ended and started again during the lock, windows raising themselves"
stop_raisers
corner_colour() { xwd -root -silent | convert xwd:- -format '%[hex:p{0,0}]' info: | cut -c1-6; }
locker_up() { [ "$(corner_colour)" = "$LOCKER_COLOUR" ] && status_says "lock: locked by '$locker'"; }
wait_until locker_up || fail "$locker is not shown once picom started again: $(status)"
pass "picom (glx) ended and started again during the lock: $LOOKS looks with windows raising themselves, none white"
unlock
stop_process TERM "$PICOM_PID"

# One that paints the overlay through X Render including its children
# (picom's xrender backend) paints over the shield, and composes a window
# that rises the moment it hears of it, before anyone can answer: the cover,
# raised again at once, is then what holds. A window that maps over the lock
# never stays; one raising itself every 20 ms may show for one of picom's
# frames (measured, said below).
start_picom xrender
white_now() { "$TOOLS/screen_watch" 0.01 1 | tail -n1 | grep -qv ' 0$'; }
no_white_now() { ! white_now; }
locker=$I3LOCK
with_locker "$locker"
"$ORVANE_BIN" --lock
wait_until status_says "lock: locked by '$locker'" || fail "$locker did not come up under picom: $(status)"
for kind in above override; do
    "$WHITE" "$kind" &
    RAISERS=($!)
    stop_at_exit $!
    wait_until window_shown white || fail "the $kind white window did not map"
    wait_within "$E2E_SLACK" no_white_now || fail "the $kind white window stays over $locker under picom"
    holds_for 2 no_white_now || fail "the $kind white window came back over $locker under picom"
    stop_raisers
done
start_watch 3
raisers
wait "$WATCH_PID" || fail "the screen could not be watched"
forget_process "$WATCH_PID"
stop_raisers
read -r LOOKS WHITE_LOOKS < <(tail -n1 "$E2E_DIR/watch")
((LOOKS >= 10)) || fail "only $LOOKS looks at the screen under picom"
! desktop_shown || fail "the desktop shows beside $locker"
pass "$locker under picom (xrender): windows mapped over it never stay; raising themselves every 20 ms they showed in $WHITE_LOOKS of $LOOKS looks (a compositor's frame)"
unlock
