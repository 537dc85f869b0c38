#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/package.sh builds the three Debian packages from debian/ with one
# command, twice: their file lists, their dependencies worked out from the
# binaries, the library's symbols file, the ldconfig trigger and the
# autostart entry as a conffile, the unit tests run by the build, hardening
# (blhc on the log, hardening-check on the binaries), valid AppStream
# metainfo, lintian with no error and no warning, and a second build (in
# another folder, without the unit tests) giving byte-identical packages
# dated by debian/changelog.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

first="$ORVANE_BUILD/package"
second="$ORVANE_BUILD/package-again"

# build FOLDER [DEB_BUILD_OPTIONS]: the .deb paths scripts/package.sh printed.
build() {
    local log="$ORVANE_BUILD/$(basename "$1").log"
    ORVANE_PACKAGE_DIR="$1" DEB_BUILD_OPTIONS="${2:-}" bash "$ORVANE_SOURCE/scripts/package.sh" 2>"$log" ||
        fail "scripts/package.sh into $1 failed: $(tail -30 "$log")"
}
build "$first" >"$ORVANE_BUILD/package.list"
! grep -E '^[EW]: ' "$first/lintian.txt" || fail "lintian has errors or warnings"
pass "built $(xargs -n1 basename <"$ORVANE_BUILD/package.list" | tr '\n' ' '); lintian: no error, no warning"

grep -q '100% tests passed, 0 tests failed out of 4' "$first/build.log" || fail "the build did not pass the four unit tests"
pass "the build ran the four unit test binaries"

version=$(cd "$ORVANE_SOURCE" && dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb() { echo "$first/${1}_${version}_$arch.deb"; }
for package in orvane libtessmir1 libtessmir-dev; do
    grep -qx "$(deb $package)" "$ORVANE_BUILD/package.list" || fail "no $package package"
done

# files PACKAGE: the package's files and links, one a line, sorted.
files() {
    dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' | sort
}
expect "orvane's files" "$(files orvane)" "$(sort <<LIST
./etc/xdg/autostart/orvane.desktop
./usr/bin/orvane
./usr/lib/systemd/user/orvane.service
./usr/share/applications/orvane.desktop
./usr/share/doc/orvane/changelog.gz
./usr/share/doc/orvane/copyright
./usr/share/man/man1/orvane.1.gz
./usr/share/metainfo/invalid.orvane.orvane.metainfo.xml
LIST
)"
expect "libtessmir1's files" "$(files libtessmir1)" "$(sort <<LIST
./usr/lib/$multiarch/libtessmir.so.1 -> libtessmir.so.1.0.0
./usr/lib/$multiarch/libtessmir.so.1.0.0
./usr/share/doc/libtessmir1/changelog.gz
./usr/share/doc/libtessmir1/copyright
LIST
)"
expect "libtessmir-dev's files" "$(files libtessmir-dev)" "$(sort <<LIST
./usr/include/tessmir.h
./usr/lib/$multiarch/libtessmir.so -> libtessmir.so.1
./usr/lib/$multiarch/pkgconfig/tessmir.pc
./usr/share/doc/libtessmir-dev/changelog.gz
./usr/share/doc/libtessmir-dev/copyright
./usr/share/man/man3/tessmir.3.gz
LIST
)"
pass "the three packages' file lists"

# has_depends PACKAGE RELATION...: each relation stands in the Depends field.
has_depends() {
    local package=$1 depends
    depends=$(dpkg-deb -f "$(deb "$package")" Depends)
    shift
    for relation in "$@"; do
        grep -Eq "(^|, )$relation(,|$)" <<<"$depends" || fail "$package's Depends lacks $relation: $depends"
    done
    ! grep -Eq 'libstdc\+\+|libfltk|libgcc' <<<"$depends" || fail "$package depends on what is linked in: $depends"
}
has_depends orvane 'libtessmir1 \(>= 1\.0\.0\)' 'libc6 \([^)]*\)' 'libx11-6( \([^)]*\))?' 'libfontconfig1( \([^)]*\))?'
has_depends libtessmir1 'libc6 \([^)]*\)' 'libx11-6( \([^)]*\))?' 'libxi6( \([^)]*\))?' 'libdbus-1-3( \([^)]*\))?' \
    'libxrandr2( \([^)]*\))?' 'libxinerama1( \([^)]*\))?'
has_depends libtessmir-dev "libtessmir1 \(= ${version//./\\.}\)"
pass "Depends worked out from the binaries: $(dpkg-deb -f "$(deb orvane)" Depends)"

control="$ORVANE_BUILD/package-control"
rm -rf "$control" && mkdir -p "$control"
dpkg-deb -e "$(deb libtessmir1)" "$control/libtessmir1"
dpkg-deb -e "$(deb orvane)" "$control/orvane"
expect "libtessmir1's symbols" "$(cat "$control/libtessmir1/symbols")" "libtessmir.so.1 libtessmir1 #MINVER#
* Build-Depends-Package: libtessmir-dev
 ADJUSTSAVER@Base 1.0.0
 ADVANCESAVER@Base 1.0.0
 INSTALLSAVER@Base 1.0.0
 REMOVESAVER@Base 1.0.0"
grep -qx 'activate-noawait ldconfig' "$control/libtessmir1/triggers" || fail "triggers: $(cat "$control/libtessmir1/triggers")"
expect "orvane's conffiles" "$(cat "$control/orvane/conffiles")" "/etc/xdg/autostart/orvane.desktop"
pass "symbols of the four exports, ldconfig trigger, the autostart entry as a conffile"

tree="$ORVANE_BUILD/package-tree"
rm -rf "$tree"
for package in orvane libtessmir1 libtessmir-dev; do dpkg-deb -x "$(deb $package)" "$tree"; done
# Debian 12's compiler flags hold no control-flow protection, which is not
# asked for.
hardening-check --nocfprotection "$tree/usr/bin/orvane" "$tree/usr/lib/$multiarch/libtessmir.so.1.0.0" \
    >"$ORVANE_BUILD/hardening.txt" 2>&1 || fail "hardening-check: $(cat "$ORVANE_BUILD/hardening.txt")"
appstreamcli validate --no-net "$tree/usr/share/metainfo/invalid.orvane.orvane.metainfo.xml" \
    >"$ORVANE_BUILD/appstream.txt" 2>&1 || fail "appstreamcli validate: $(cat "$ORVANE_BUILD/appstream.txt")"
pass "PIE, stack protector, fortify, RELRO and BIND_NOW in both binaries; the metainfo validates"

# Every file is dated by debian/changelog's last entry, the build's
# SOURCE_DATE_EPOCH.
epoch=$(cd "$ORVANE_SOURCE" && dpkg-parsechangelog -S Timestamp)
for package in orvane libtessmir1 libtessmir-dev; do
    dates=$(dpkg-deb --fsys-tarfile "$(deb $package)" | tar -t --full-time -v | awk '{ print $4 "T" $5 }' | sort -u)
    expect "$package's file dates" "$dates" "$(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%S)"
done

note "a second build, in another folder and without the unit tests"
build "$second" nocheck >/dev/null
for package in "$first"/*.deb; do
    name=$(basename "$package")
    expect "$name's checksum in both builds" "$(sha256sum <"$second/$name")" "$(sha256sum <"$package")"
    note "$(sha256sum "$package" | cut -c1-64) $name"
done
pass "two builds give byte-identical packages"
