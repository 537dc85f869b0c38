#!/usr/bin/env bash
# Sets up, builds and runs orvane. Without an X display it runs the program on
# a private virtual display and keeps a screenshot of it up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-run
bin=$build_dir/monitor/orvane

step() { echo "== [$1/3] $2"; }

step 1 "Installing the Debian packages orvane needs (only those missing), building orvane and libtessmir.so into $build_dir/"
ORVANE_PACKAGES=run ORVANE_BUILD_DIR=$build_dir ORVANE_CMAKE_ARGS="-DBUILD_TESTING=OFF" \
    bash scripts/setup.sh orvane tessmir

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    step 2 "Running orvane on $DISPLAY"
    exec "$bin"
fi

# Xvfb and orvane get sessions of their own, so that Ctrl+C reaches only this
# script, which stops orvane first and its display after it.
step 2 "No X display here: starting a private virtual display (Xvfb)"
work=$(mktemp -d)
setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
program=""
stop() {
    trap - EXIT INT TERM
    [ -n "$program" ] && kill -TERM "$program" 2>/dev/null && wait "$program" 2>/dev/null
    kill -TERM "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
    echo "Stopped."
}
trap stop EXIT
trap 'exit 0' INT TERM
for _ in $(seq 600); do
    grep -q . "$work/display" 2>/dev/null && [ "$(tail -c1 "$work/display" | od -An -tx1)" = " 0a" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"

shot=${ORVANE_SCREENSHOT:-/tmp/orvane-screen.png}
step 3 "Running orvane on the private display $DISPLAY"
setsid "$bin" &
program=$!
for _ in $(seq 600); do
    xwininfo -name Orvane 2>/dev/null | grep -q IsViewable && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
echo "orvane is up. A screenshot of its display is refreshed every 2 seconds at $shot"
echo "Nobody types on that display, so the screen saver blanks it after its delay"
echo "(5 minutes unless you set another): the screenshot then turns black."
echo "Press Ctrl+C to stop."
while kill -0 "$program" 2>/dev/null; do
    xwd -root -silent 2>/dev/null | convert xwd:- "png:$shot.tmp" 2>/dev/null && mv -f "$shot.tmp" "$shot"
    sleep 2
done
wait "$program"
