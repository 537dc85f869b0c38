#!/usr/bin/env bash
# libtessmir.so exports exactly its four functions, and orvane binds them
# when it is loaded: without the library it does not start at all.
set -euo pipefail
source "$(dirname "$0")/lib_saver.sh"
saver_setup

exports=$(nm -D --defined-only "$LIBRARY" | awk '{print $3}' | sort | tr '\n' ' ')
expect "exported symbols" "$exports" "ADJUSTSAVER ADVANCESAVER INSTALLSAVER REMOVESAVER "

program="$ORVANE_BUILD/monitor/orvane"
[ -x "$program" ] || fail "orvane is not built: $program"
dynamic=$(readelf -d "$program")
grep -q 'NEEDED.*\[libtessmir.so\]' <<<"$dynamic" || fail "orvane does not need libtessmir.so"
grep -Eq 'FLAGS.*(BIND_NOW|NOW)' <<<"$dynamic" || fail "orvane does not bind at load time"
echo "ok - orvane needs libtessmir.so and binds it at load time"
for symbol in INSTALLSAVER ADVANCESAVER ADJUSTSAVER REMOVESAVER; do
    nm -D --undefined-only "$program" | grep -qw "$symbol" || fail "orvane does not import $symbol"
done
echo "ok - orvane imports the four exports"

cp "$program" "$WORK/orvane"
set +e
LD_LIBRARY_PATH= "$WORK/orvane" 2>"$WORK/loader.txt"
status=$?
set -e
[ "$status" -ne 0 ] && grep -q libtessmir.so "$WORK/loader.txt" || fail "orvane started without its library ($status)"
echo "ok - without libtessmir.so the loader refuses to start orvane"
