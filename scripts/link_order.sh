#!/usr/bin/env bash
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
# several clock ticks.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
seconds=${2:-20}

command -v valgrind >/dev/null || { echo "valgrind is needed: apt-get install valgrind" >&2; exit 1; }
if [ ! -x "$build/monitor/orvane" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    nice -n 10 cmake --build "$build" --target orvane
fi

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
[ -z "${KEEP_WORK:-}" ] || echo "work: $work"

display=""
for n in $(seq 150 250); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_CACHE_HOME=$work/cache
mkdir -p -m 700 "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
echo "Running orvane under callgrind for $seconds s on $display ..."
# Interrupted, callgrind writes its figures before the process ends.
DISPLAY=$display dbus-run-session -- bash -c '
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$1/callgrind.out" "$2" &
    orvane=$!
    sleep 5
    xclock -digital -update 1 &
    sleep "$3"
    kill -INT $orvane
    wait $orvane
    kill $!' run "$work" "$build/monitor/orvane" "$seconds" >"$work/run.log" 2>&1 || true
[ -s "$work/callgrind.out" ] || { cat "$work/run.log" >&2; exit 1; }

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
functions_of '/orvane$' >monitor/orvane.order
functions_of '/libtessmir\\.so[.0-9]*$' >saver/tessmir.order
if [ ! -s monitor/orvane.order ] || [ ! -s saver/tessmir.order ]; then
    echo "orvane did not run under callgrind:" >&2
    cat "$work/run.log" >&2
    exit 1
fi
echo "monitor/orvane.order: $(wc -l <monitor/orvane.order) functions; saver/tessmir.order: $(wc -l <saver/tessmir.order)"
