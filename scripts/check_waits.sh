#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that no wait of the end-to-end harness compares a figure read once.
# The shell expands "$(...)" in a command's arguments when the command
# starts, so `wait_until test "$(count)" -ge 2` compares the count of that
# moment again and again and never sees it change: the wait must call a
# function that reads anew. Prints each such line and exits 1; exits 0 when
# there is none. Usage: check_waits.sh FILE...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 FILE..." >&2; exit 2; }
pattern='(^|[;&|({[:space:]])(wait_until|wait_within[[:space:]]+[^[:space:]]+|holds_for[[:space:]]+[^[:space:]]+)[[:space:]]+(test|\[|\[\[)[[:space:]][^|]*\$\('
if grep -HnE "$pattern" "$@"; then
    echo "check_waits: the waits above compare a figure read once, when the wait began" >&2
    exit 1
fi
