#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# [System] AudioHolds = 1 against a real PulseAudio (a null sink, the test's
# own runtime folder): a stream that has played for AudioMinSeconds holds the
# countdown and shows in --status with its application's name; one still
# under the minimum never holds; a corked (paused) stream never holds, and
# holds once it has played long enough; an application in AudioIgnore never
# holds. No sound server: blanks as ever and nothing said; a server started
# later is found. With AudioHolds off, libpulse is never loaded.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin
TOOLS="$ORVANE_SOURCE/tests/tools"

# The server's own files (its cookie) stay in the test's folder.
start_pulseaudio() {
    mkdir -p "$E2E_DIR/pulse-home"
    HOME="$E2E_DIR/pulse-home" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --load="module-null-sink sink_name=null" --load="module-native-protocol-unix auth-anonymous=1" \
        >"$E2E_DIR/pulseaudio.log" 2>&1 &
    PULSE_PID=$!
    stop_at_exit "$PULSE_PID"
    wait_until pulse_answers || fail "PulseAudio did not start: $(cat "$E2E_DIR/pulseaudio.log")"
}
pulse_answers() { pactl info >/dev/null 2>&1; }
# play SECONDS [PROPERTY=VALUE]: a tone on the null sink, in the background;
# PLAY_PID is paplay.
play() {
    /usr/bin/python3 - "$E2E_DIR/tone-$1.wav" "$1" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000)
    w.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(i * 0.3))) for i in range(8000 * int(sys.argv[2]))))
PY
    paplay ${2:+--property="$2"} "$E2E_DIR/tone-$1.wav" 2>>"$E2E_DIR/paplay.log" &
    PLAY_PID=$!
    stop_at_exit "$PLAY_PID"
    wait_until playing || fail "paplay's stream did not show on the server"
}
playing() { [ -n "$(pactl list short sink-inputs)" ]; }
still_playing() { kill -0 "$PLAY_PID" 2>/dev/null; }
audio_holds() { "$ORVANE_BIN" --status 2>/dev/null | grep -c $'^  audio\t' || true; }
no_audio_holds() { [ "$(audio_holds)" = 0 ]; }
# The hold's line: source, application, reason, then its process and age.
audio_hold_is() { "$ORVANE_BIN" --status 2>/dev/null | grep -q $'^  audio\t'"$1"$'\tplaying sound\t'; }
no_stream() { [ -z "$(pactl list short sink-inputs)" ]; }

start_pulseaudio
start_xvfb
start_backdrop
store_config saverDelay=4
printf '\n[System]\nAudioHolds = 1\nAudioMinSeconds = 6\nAudioIgnore = speech-dispatcher, espeak\n' >>"$PROFILE"
start_orvane --ready

# Under the minimum when the delay runs out: no hold, the screen blanks.
xte 'key a'
play 60
wait_within $((4 + E2E_SLACK)) screen_black || fail "a stream under AudioMinSeconds held the countdown"
ended "$PLAY_PID" && fail "paplay ended before the blank: the stream was not under the minimum when it came"
pass "a stream still under the minimum when the delay ran out did not hold"

# Played long enough, it holds: the next key starts a countdown that stands.
wait_until audio_hold_is paplay || fail "no audio hold once paplay had played 6 s: $("$ORVANE_BIN" --status)"
screen_black || fail "an audio hold lit the dark screen"
relight
holds_for 10 screen_lit || fail "the screen blanked while paplay played"
"$ORVANE_BIN" --status --json | grep -q '{"source": "audio", "application": "paplay", "reason": "playing sound", "process": ' ||
    fail "--status --json does not list the audio hold: $("$ORVANE_BIN" --status --json)"
pass "a stream playing for 6 s held for 10 s with a 4 s delay, and shows in --status as paplay's"
kill "$PLAY_PID"
wait_until no_stream || fail "paplay's stream did not go"
wait_within $((4 + E2E_SLACK)) screen_black || fail "no blank after the stream ended"
pass "the stream gone, the screen blanked after the delay"

# A paused player never holds; played on, it holds after the minimum.
coproc PLAYER { /usr/bin/python3 "$TOOLS/corked_stream.py"; }
stop_at_exit "$PLAYER_PID"
read -r -t 30 said <&"${PLAYER[0]}" && [ "$said" = corked ] || fail "the corked stream did not start: '$said'"
relight
wait_within $((4 + E2E_SLACK)) screen_black || fail "a corked stream held the countdown"
[ "$(audio_holds)" = 0 ] || fail "a corked stream shows as a hold: $("$ORVANE_BIN" --status)"
echo play >&"${PLAYER[1]}"
read -r -t 30 said <&"${PLAYER[0]}" && [ "$said" = played ] || fail "the stream was not uncorked: '$said'"
wait_until audio_hold_is corked-player || fail "the uncorked stream did not hold: $("$ORVANE_BIN" --status)"
relight
holds_for 8 screen_lit || fail "the screen blanked while the uncorked stream played"
echo pause >&"${PLAYER[1]}"
read -r -t 30 said <&"${PLAYER[0]}" && [ "$said" = paused ] || fail "the stream was not corked again: '$said'"
wait_within $((4 + E2E_SLACK)) screen_black || fail "no blank after the stream was corked again"
pass "a corked stream never held; played on for 6 s it held; corked again, the screen blanked"
exec {PLAYER[1]}>&-

# An application named in AudioIgnore never holds, however long it plays:
# started before a tone that comes to hold, it has played longer still.
play 60 application.name=speech-dispatcher
IGNORED_PID=$PLAY_PID
play 60
wait_until audio_hold_is paplay || fail "no hold of paplay beside the ignored stream: $("$ORVANE_BIN" --status)"
[ "$(audio_holds)" = 1 ] || fail "an ignored application shows as a hold: $("$ORVANE_BIN" --status)"
kill "$PLAY_PID"
relight
wait_within $((4 + E2E_SLACK)) screen_black || fail "an ignored application held the countdown"
ended "$IGNORED_PID" && fail "the ignored stream ended before the blank"
kill "$IGNORED_PID"
pass "speech-dispatcher, named in AudioIgnore, played past the minimum and never held"

# The server goes: its holds go with it, nothing is said; back, it is found.
play 60
wait_until audio_hold_is paplay || fail "no hold before the server went"
kill "$PULSE_PID"
wait_until ended "$PULSE_PID" || fail "PulseAudio did not end"
wait_until no_audio_holds || fail "the hold outlived the server: $("$ORVANE_BIN" --status)"
relight
wait_within $((4 + E2E_SLACK)) screen_black || fail "no blank with the sound server gone"
start_pulseaudio
play 60
wait_until audio_hold_is paplay || fail "the restarted server's stream was not found: $("$ORVANE_BIN" --status)"
kill "$PLAY_PID"
pass "a server that went took its holds; started again, it was found"
[ ! -s "$ORVANE_LOG" ] || fail "orvane said something: $(cat "$ORVANE_LOG")"

# Off (the default): libpulse is never loaded, and a playing stream never holds.
stop_orvane TERM
store_config saverDelay=4
start_orvane --ready
play 60
relight
holds_for 8 still_playing || fail "paplay stopped playing"
relight
wait_within $((4 + E2E_SLACK)) screen_black || fail "a stream held with AudioHolds off"
grep -q libpulse "/proc/$ORVANE_PID/maps" && fail "libpulse was loaded with AudioHolds off"
pass "AudioHolds off: no hold after 8 s of sound, and libpulse not in the process"

# On with no sound server at all: blanks as ever, nothing said.
kill "$PLAY_PID" "$PULSE_PID"
wait_until ended "$PULSE_PID" || fail "PulseAudio did not end"
stop_orvane TERM
printf '\n[System]\nAudioHolds = 1\n' >>"$PROFILE"
start_orvane --ready
relight
wait_within $((4 + E2E_SLACK)) screen_black || fail "no blank with AudioHolds on and no sound server"
grep -q libpulse "/proc/$ORVANE_PID/maps" || fail "libpulse was not loaded with AudioHolds on"
[ ! -s "$ORVANE_LOG" ] || fail "orvane said something without a sound server: $(cat "$ORVANE_LOG")"
pass "AudioHolds on with no sound server: blanks as ever, nothing said"
