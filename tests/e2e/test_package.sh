#!/usr/bin/env bash
# scripts/package.sh builds the Debian package with one command: its file
# list, its control fields (dependencies worked out from the binaries, the
# shlibs file, the ldconfig trigger, the autostart entry as a conffile) and
# lintian without errors. Builds a release tree of its own under the build
# folder.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

export ORVANE_PACKAGE_DIR="$ORVANE_BUILD/package"
package=$(bash "$ORVANE_SOURCE/scripts/package.sh" 2>"$ORVANE_BUILD/package-lintian.txt") ||
    fail "scripts/package.sh failed: $(tail -20 "$ORVANE_BUILD/package-lintian.txt")"
[ -f "$package" ] || fail "no package: $package"
! grep -q '^E: ' "$ORVANE_BUILD/package-lintian.txt" || fail "lintian errors: $(grep '^E: ' "$ORVANE_BUILD/package-lintian.txt")"
pass "built $(basename "$package"), lintian reports no errors"

arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=$(sort <<LIST
./etc/xdg/autostart/orvane.desktop
./usr/bin/orvane
./usr/include/tessmir.h
./usr/lib/$multiarch/libtessmir.so -> libtessmir.so.1
./usr/lib/$multiarch/libtessmir.so.1 -> libtessmir.so.1.0.0
./usr/lib/$multiarch/libtessmir.so.1.0.0
./usr/lib/$multiarch/pkgconfig/tessmir.pc
./usr/share/applications/orvane.desktop
./usr/share/doc/orvane/changelog.gz
./usr/share/doc/orvane/copyright
./usr/share/man/man1/orvane.1.gz
./usr/share/man/man3/tessmir.3.gz
LIST
)
files=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort)
[ "$files" = "$expected" ] || fail "the package's files differ: $(diff <(echo "$expected") <(echo "$files"))"
pass "the package's file list"

[ "$(dpkg-deb -f "$package" Architecture)" = "$arch" ] || fail "architecture: $(dpkg-deb -f "$package" Architecture)"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libx11-6 libxi6 libsm6; do
    grep -Eq "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
! grep -Eq 'libstdc\+\+|libfltk' <<<"$depends" || fail "Depends names a library that is linked in: $depends"
control="$ORVANE_BUILD/package-control"
rm -rf "$control"
dpkg-deb -e "$package" "$control"
grep -qx 'libtessmir 1 orvane (>= [0-9.]*)' "$control/shlibs" || fail "shlibs: $(cat "$control/shlibs")"
grep -qx 'activate-noawait ldconfig' "$control/triggers" || fail "triggers: $(cat "$control/triggers")"
grep -qx '/etc/xdg/autostart/orvane.desktop' "$control/conffiles" || fail "conffiles: $(cat "$control/conffiles")"
pass "dependencies from the binaries ($depends), shlibs, ldconfig trigger, conffile"
