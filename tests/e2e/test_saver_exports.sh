#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# libtessmir.so exports exactly its four functions, and orvane binds them
# when it is loaded: without one of them it does not start at all.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_probe.sh"
e2e_begin
start_xvfb

exports=$(nm -D --defined-only "$LIBRARY" | awk '{print $3}' | sort | tr '\n' ' ')
expect "exported symbols" "$exports" "ADJUSTSAVER ADVANCESAVER INSTALLSAVER REMOVESAVER "

program=$ORVANE_BIN
[ -x "$program" ] || fail "orvane is not built: $program"
dynamic=$(readelf -d "$program")
grep -q 'NEEDED.*\[libtessmir.so.1\]' <<<"$dynamic" || fail "orvane does not need libtessmir.so.1"
grep -Eq 'FLAGS.*(BIND_NOW|NOW)' <<<"$dynamic" || fail "orvane does not bind at load time"
pass "orvane needs libtessmir.so.1 and binds it at load time"
imports=$(nm -D --undefined-only "$program")
for symbol in INSTALLSAVER ADVANCESAVER ADJUSTSAVER REMOVESAVER; do
    grep -qw "$symbol" <<<"$imports" || fail "orvane does not import $symbol"
done
pass "orvane imports the four exports"

# A libtessmir.so.1 without ADVANCESAVER, found first through the run path's
# $ORIGIN: the loader must refuse to start orvane at all, not fail on the
# first tick.
cp "$program" "$E2E_DIR/orvane"
printf 'extern "C" unsigned short %s() { return 0; }\n' INSTALLSAVER REMOVESAVER >"$E2E_DIR/stub.cpp"
printf 'extern "C" unsigned short ADJUSTSAVER(unsigned short, unsigned short, unsigned short, unsigned short,
                                          unsigned short, unsigned short) { return 1; }\n' >>"$E2E_DIR/stub.cpp"
g++ -shared -fPIC -Wl,-soname,libtessmir.so.1 -o "$E2E_DIR/libtessmir.so.1" "$E2E_DIR/stub.cpp" || fail "cannot build the stub library"
set +e
timeout "$E2E_PATIENCE" "$E2E_DIR/orvane" 2>"$E2E_DIR/loader.txt"
status=$?
set -e
[ "$status" -eq 127 ] && grep -q "undefined symbol: ADVANCESAVER" "$E2E_DIR/loader.txt" ||
    fail "orvane started without ADVANCESAVER (status $status: $(cat "$E2E_DIR/loader.txt"))"
pass "without one of the exports the loader refuses to start orvane"
