#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The saver library does all its work (the input listener, the holds, the
# cover and the monitors' power) on one thread of its own and two X
# connections: the one it shares among them and RECORD's data. An idle orvane
# with its saver then runs three threads (main, the sampler, the library's)
# and holds three connections to the server (its window's and the library's
# two), and a blank and a restore add none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin
start_xvfb
store_config saverDelay=600
start_orvane --ready

threads() { ls "/proc/$ORVANE_PID/task" | wc -l; }

# The server's ends of orvane's sockets: every connection orvane made to it.
x_connections() {
    local inodes
    inodes=$(find "/proc/$ORVANE_PID/fd" -lname 'socket:*' -printf '%l\n' | tr -dc '0-9\n' | sort -u)
    ss -xn | awk -v display="X${DISPLAY#:}" '$5 ~ "X11-unix/" display "$" { print $8 }' |
        grep -cxF -f <(echo "$inodes") || true
}

# The holds' RECORD connection is made before INSTALLSAVER returns; the
# counts are read once the saver listens.
expect "threads of an idle orvane with its saver" "$(threads)" 3
expect "its X connections" "$(x_connections)" 3

xte 'mousemove 1023 0'
wait_until cover_shown || fail "the top-right corner did not blank"
xte 'mousemove 500 500' 'key a'
wait_until cover_gone || fail "input did not restore the screen"
expect "threads after a blank and a restore" "$(threads)" 3
expect "X connections after a blank and a restore" "$(x_connections)" 3
