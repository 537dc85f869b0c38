#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes the link order of orvane and libtessmir.so (monitor/orvane.order,
# saver/tessmir.order): the functions that run while orvane starts and idles
# with the session bus connected and another program's window coming up (the
# saver's hold thread looks at every new window), found by running a Release
# build under callgrind on a private Xvfb and dbus-run-session. The linker places them
# together, so the code that never runs stays out of memory (see
# docs/performance.md, "Resident memory with the session bus").
#   bash scripts/link_order.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR defaults to build-release (configured and built here if missing),
# SECONDS (the idle stretch after the other window, 20 by default) must cover
# several clock ticks. With ORVANE_LINK_ORDER_ADD=1 the functions found are
# added to the files instead of replacing them. The Debian package is built
# with Debian's flags (-O2 and the hardening), which inline otherwise than
# Release's -O3, so the files hold the functions of both: write them from
# build-release, then add those of a build with Debian's flags:
#   export DEB_BUILD_MAINT_OPTIONS=hardening=+all
#   cmake -S . -B build-debian-flags -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
#       -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
#       -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
#       -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
#   cmake --build build-debian-flags --target orvane
#   ORVANE_LINK_ORDER_ADD=1 bash scripts/link_order.sh build-debian-flags
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
seconds=${2:-20}

command -v valgrind >/dev/null || { echo "valgrind is needed: apt-get install valgrind" >&2; exit 1; }
if [ ! -x "$build/monitor/orvane" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    nice -n 10 cmake --build "$build" --target orvane
fi

# The library's bus service comes up on a session bus of the run's own.
[ -n "${ORVANE_LINK_ORDER_BUS:-}" ] ||
    ORVANE_LINK_ORDER_BUS=1 exec dbus-run-session -- bash "$PWD/scripts/link_order.sh" "$build" "$seconds"

source tests/e2e/harness.sh
e2e_begin
work=$E2E_DIR
if [ -n "${KEEP_WORK:-}" ]; then
    kept=$(mktemp -d)
    at_exit cp -a "$work/." "$kept"
    echo "work: $kept"
fi
export HOME=$work/home XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$HOME" "$XDG_CACHE_HOME"
start_xvfb
echo "Running orvane under callgrind for $seconds s on $DISPLAY ..."
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/callgrind.out" "$build/monitor/orvane" \
    >"$work/run.log" 2>&1 &
orvane=$!
stop_at_exit "$orvane"
wait_until window_shown Orvane || fail "orvane showed no window under callgrind: $(cat "$work/run.log")"
xclock -digital -update 1 >/dev/null 2>&1 &
stop_at_exit $!
sleep "$seconds" # the idle stretch whose functions are wanted
# Interrupted, callgrind writes its figures before the process ends.
stop_process INT "$orvane"
[ -s "$work/callgrind.out" ] || fail "no figures from callgrind: $(cat "$work/run.log")"

# Every function that ran, by the object it lives in. Callgrind names an
# object or function in full once (where it runs or where it is called), then
# by its number alone.
functions_of() {
    awk -v want="$1" '
        function named(line, key, table,    id, name) {
            id = line; sub(/ .*/, "", id); sub("^" key "=", "", id)
            if (index(line, " ")) { name = line; sub(/^[a-z]+=\([0-9]+\) /, "", name); table[id] = name }
            return id
        }
        /^ob=/ { current = obj[named($0, "ob", obj)] }
        /^cob=/ { named($0, "cob", obj) }
        /^cfn=/ { named($0, "cfn", fn) }
        /^fn=/ { id = named($0, "fn", fn); if (current ~ want) print fn[id] }
    ' "$work/callgrind.out" | grep -v -e '^(' -e '^0x' | sort -u
}
# FILE PATTERN: the functions of the objects PATTERN names, into FILE.
write_order() {
    if [ -n "${ORVANE_LINK_ORDER_ADD:-}" ]; then
        functions_of "$2" | sort -u - "$1" -o "$1"
    else
        functions_of "$2" >"$1"
    fi
}
write_order monitor/orvane.order '/orvane$'
write_order saver/tessmir.order '/libtessmir\\.so[.0-9]*$'
[ -s monitor/orvane.order ] && [ -s saver/tessmir.order ] ||
    fail "orvane did not run under callgrind: $(cat "$work/run.log")"
echo "monitor/orvane.order: $(wc -l <monitor/orvane.order) functions; saver/tessmir.order: $(wc -l <saver/tessmir.order)"
