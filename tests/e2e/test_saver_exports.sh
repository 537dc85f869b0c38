#!/usr/bin/env bash
# libtessmir.so exports exactly its four functions, and orvane binds them
# when it is loaded: without one of them it does not start at all.
set -euo pipefail
source "$(dirname "$0")/harness_probe.sh"
saver_setup

exports=$(nm -D --defined-only "$LIBRARY" | awk '{print $3}' | sort | tr '\n' ' ')
expect "exported symbols" "$exports" "ADJUSTSAVER ADVANCESAVER INSTALLSAVER REMOVESAVER "

program="$ORVANE_BUILD/monitor/orvane"
[ -x "$program" ] || fail "orvane is not built: $program"
dynamic=$(readelf -d "$program")
grep -q 'NEEDED.*\[libtessmir.so.1\]' <<<"$dynamic" || fail "orvane does not need libtessmir.so.1"
grep -Eq 'FLAGS.*(BIND_NOW|NOW)' <<<"$dynamic" || fail "orvane does not bind at load time"
echo "ok - orvane needs libtessmir.so.1 and binds it at load time"
imports=$(nm -D --undefined-only "$program")
for symbol in INSTALLSAVER ADVANCESAVER ADJUSTSAVER REMOVESAVER; do
    grep -qw "$symbol" <<<"$imports" || fail "orvane does not import $symbol"
done
echo "ok - orvane imports the four exports"

# A libtessmir.so.1 without ADVANCESAVER, found first through the run path's
# $ORIGIN: the loader must refuse to start orvane at all, not fail on the
# first tick.
cp "$program" "$WORK/orvane"
printf 'extern "C" unsigned short %s() { return 0; }\n' INSTALLSAVER REMOVESAVER >"$WORK/stub.cpp"
printf 'extern "C" unsigned short ADJUSTSAVER(unsigned short, unsigned short, unsigned short, unsigned short,
                                          unsigned short, unsigned short) { return 1; }\n' >>"$WORK/stub.cpp"
g++ -shared -fPIC -Wl,-soname,libtessmir.so.1 -o "$WORK/libtessmir.so.1" "$WORK/stub.cpp" || fail "cannot build the stub library"
set +e
timeout "$E2E_PATIENCE" "$WORK/orvane" 2>"$WORK/loader.txt"
status=$?
set -e
[ "$status" -eq 127 ] && grep -q "undefined symbol: ADVANCESAVER" "$WORK/loader.txt" ||
    fail "orvane started without ADVANCESAVER (status $status: $(cat "$WORK/loader.txt"))"
echo "ok - without one of the exports the loader refuses to start orvane"
