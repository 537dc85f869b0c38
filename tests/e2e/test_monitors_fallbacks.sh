#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where RandR does not tell the monitors: on an Xvfb without RandR, two
# screens joined by Xinerama are its two heads (Xvfb puts both at the
# origin); one screen with neither is the screen itself. --status names what
# the saver sees.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
on_private_session_bus "$@"
e2e_begin

start_x_server Xvfb -screen 0 1024x768x24 -screen 1 800x600x24 +xinerama -extension RANDR
store_config saverDelay=300
start_orvane --ready
wait_until monitors_are "xinerama0 1024x768+0+0, xinerama1 800x600+0+0" ||
    fail "without RandR the monitors read: $(env -u DISPLAY "$ORVANE_BIN" --status 2>&1)"
pass "without RandR the saver sees Xinerama's two heads"
stop_orvane TERM

start_x_server Xvfb -screen 0 1024x768x24 -extension RANDR -extension XINERAMA
start_orvane --ready
wait_until monitors_are "screen 1024x768+0+0" ||
    fail "without RandR and Xinerama the monitors read: $(env -u DISPLAY "$ORVANE_BIN" --status 2>&1)"
pass "without RandR and Xinerama the saver sees the screen"
