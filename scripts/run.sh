#!/usr/bin/env bash
# Sets up, builds and runs orvane. Without an X display it runs the program on
# a private virtual display and keeps a screenshot of it up to date.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bin=build/monitor/orvane

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$bin"
fi

shot=${ORVANE_SCREENSHOT:-/tmp/orvane-screen.png}
echo "No X display available: running orvane on a private virtual display (Xvfb)."
echo "A screenshot of that display is refreshed every 2 seconds at $shot"
echo "Press Ctrl+C to stop."
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
read -r display_number <&3
export DISPLAY=":$display_number"
"$bin" &
program=$!
trap 'kill -TERM $program 2>/dev/null; wait $program 2>/dev/null; pkill -f "Xvfb.*-displayfd" -P $$ 2>/dev/null' EXIT INT TERM
while kill -0 "$program" 2>/dev/null; do
    xwd -root -silent 2>/dev/null | convert xwd:- "png:$shot.tmp" 2>/dev/null && mv -f "$shot.tmp" "$shot"
    sleep 2
done
wait "$program"
