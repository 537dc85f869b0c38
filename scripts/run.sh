#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and runs orvane. Without an X display it runs the program on
# a private virtual display and keeps a screenshot of it up to date; the
# display, the waits and the clean-up are those of the end-to-end tests'
# harness. ORVANE_BUILD names a build to run instead, skipping the set-up.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { echo "== [$1/3] $2"; }

if [ -z "${ORVANE_BUILD:-}" ]; then
    ORVANE_BUILD=$PWD/build-run
    step 1 "Installing the Debian packages orvane needs (only those missing), building orvane and libtessmir.so into build-run/"
    ORVANE_PACKAGES=run ORVANE_BUILD_DIR=$ORVANE_BUILD ORVANE_CMAKE_ARGS="-DBUILD_TESTING=OFF" \
        bash scripts/setup.sh orvane tessmir
else
    step 1 "Using the build in $ORVANE_BUILD"
fi
export ORVANE_BUILD
# shellcheck source=tests/e2e/harness.sh
source tests/e2e/harness.sh

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    step 2 "Running orvane on $DISPLAY"
    exec "$ORVANE_BIN"
fi

# orvane gets a session of its own, as the display does, so that Ctrl+C
# reaches only this script, whose clean-up stops orvane first and its display
# after it. Ctrl+C is how one stops it, so it ends the script with success.
step 2 "No X display here: starting a private virtual display (Xvfb)"
harness_begin
trap 'e2e_cleanup; echo "Stopped."' EXIT
trap 'exit 0' INT TERM
start_xvfb

shot=${ORVANE_SCREENSHOT:-/tmp/orvane-screen.png}
step 3 "Running orvane on the private display $DISPLAY"
start_orvane --window setsid "$ORVANE_BIN"
echo "orvane is up. A screenshot of its display is refreshed every 2 seconds at $shot"
echo "Nobody types on that display, so the screen saver blanks it after its delay"
echo "(5 minutes unless you set another): the screenshot then turns black."
echo "Press Ctrl+C to stop."
while ! ended "$ORVANE_PID"; do
    xwd -root -silent 2>/dev/null | convert xwd:- "png:$shot.tmp" 2>/dev/null && mv -f "$shot.tmp" "$shot"
    sleep 2
done
wait_for_orvane_end "orvane did not end"
echo "orvane ended ($(how_it_ended "$ORVANE_STATUS"))."
exit "$ORVANE_STATUS"
