#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` with --prefix and DESTDIR: the tree it lays out, the
# library's SONAME, the program's relative run path (the installed orvane
# runs from any folder and shows its window), the header and pkg-config file
# (a C and a C++ program built and run against the installed library), the
# man pages (no groff warnings) and the desktop entries; then the command line
# as a table, with and without a display, and -display choosing the display
# for the window and the saver alike.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
e2e_begin

prefix=/opt/orvane-test
root="$E2E_DIR/root"
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$ORVANE_BUILD/CMakeCache.txt")
[ -n "$libdir" ] || fail "no CMAKE_INSTALL_LIBDIR in the build's cache"

note "install into DESTDIR=$root with --prefix $prefix"
DESTDIR="$root" cmake --install "$ORVANE_BUILD" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$E2E_DIR/install.log")"
tree="$root$prefix"

# path | kind: x executable file, f plain file (not executable), l symbolic link to
while read -r path kind target; do
    file="$tree/$path"
    case $kind in
    x) [ -f "$file" ] && [ -x "$file" ] || fail "$path: not an executable file" ;;
    f) [ -f "$file" ] && [ ! -L "$file" ] && [ ! -x "$file" ] || fail "$path: not a plain, non-executable file" ;;
    l) [ "$(readlink "$file")" = "$target" ] || fail "$path: not a link to $target" ;;
    esac
done <<LIST
bin/orvane x
$libdir/libtessmir.so.1.0.0 f
$libdir/libtessmir.so.1 l libtessmir.so.1.0.0
$libdir/libtessmir.so l libtessmir.so.1
$libdir/pkgconfig/tessmir.pc f
include/tessmir.h f
share/man/man1/orvane.1.gz f
share/man/man3/tessmir.3.gz f
share/applications/orvane.desktop f
share/metainfo/invalid.orvane.orvane.metainfo.xml f
share/doc/orvane/LICENSE f
etc/xdg/autostart/orvane.desktop f
LIST
note "the tree holds the program, the library and its links, header, pkg-config file, man pages, entries, metainfo"
grep -q "autostart entry went to $prefix/etc/xdg/autostart/orvane.desktop, where no desktop reads it" \
    "$E2E_DIR/install.log" || fail "the install did not say where the autostart entry went: $(cat "$E2E_DIR/install.log")"

soname=$(readelf -d "$tree/$libdir/libtessmir.so.1.0.0" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
expect "the library's SONAME" "$soname" "libtessmir.so.1"
runpath=$(readelf -d "$tree/bin/orvane" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
expect "the program's run path" "$runpath" "\$ORIGIN:\$ORIGIN/../$libdir"

note "the installed orvane from another folder, without the build tree"
found=$(cd / && env -u LD_LIBRARY_PATH ldd "$tree/bin/orvane" | awk '/libtessmir/ { print $3 }')
expect "the loader's libtessmir.so.1" "$(realpath "$found")" "$(realpath "$tree/$libdir/libtessmir.so.1.0.0")"
expect "installed orvane --version" "$(cd / && env -u DISPLAY "$tree/bin/orvane" --version)" \
    "orvane $(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$ORVANE_BUILD/CMakeCache.txt")"
expect "the build tree's orvane --version" "$("$ORVANE_BIN" --version)" "$(cd / && "$tree/bin/orvane" --version)"

note "man pages render without warnings"
for page in man1/orvane.1.gz man3/tessmir.3.gz; do
    MANWIDTH=80 man --warnings -l "$tree/share/man/$page" >"$E2E_DIR/page.txt" 2>"$E2E_DIR/page.err" || fail "$page does not render"
    [ ! -s "$E2E_DIR/page.err" ] || fail "$page: $(cat "$E2E_DIR/page.err")"
    grep -q '^NAME' "$E2E_DIR/page.txt" && grep -q '^SEE ALSO' "$E2E_DIR/page.txt" || fail "$page lacks its sections"
done
grep -q 'INSTALLSAVER' "$E2E_DIR/page.txt" || fail "tessmir(3) does not name INSTALLSAVER"

note "desktop entries validate"
for entry in share/applications/orvane.desktop etc/xdg/autostart/orvane.desktop; do
    desktop-file-validate "$tree/$entry" >"$E2E_DIR/validate.txt" 2>&1 || fail "$entry: $(cat "$E2E_DIR/validate.txt")"
    [ ! -s "$E2E_DIR/validate.txt" ] || fail "$entry: $(cat "$E2E_DIR/validate.txt")"
done
grep -qx 'Exec=orvane' "$tree/share/applications/orvane.desktop" || fail "the desktop entry does not start orvane"

note "the user unit verifies; the autostart entry stands aside only while it is enabled in a session that reached the target"
unit="$tree/lib/systemd/user/orvane.service"
grep -qx "ExecStart=$prefix/bin/orvane" "$unit" || fail "the unit does not start the installed orvane: $(grep ExecStart "$unit")"
cp "$unit" "$E2E_DIR/orvane.service"
sed -i "s|^ExecStart=.*|ExecStart=/bin/true|" "$E2E_DIR/orvane.service" # verify checks the program exists
systemd-analyze verify --user --man=no "$E2E_DIR/orvane.service" >"$E2E_DIR/verify.txt" 2>&1 || fail "the unit: $(cat "$E2E_DIR/verify.txt")"
for key in PartOf=graphical-session.target After=graphical-session.target Restart=on-failure WantedBy=graphical-session.target; do
    grep -qx "$key" "$unit" || fail "the unit lacks $key"
done
# autostart_runs ENABLED ACTIVE: whether the entry's command starts orvane
# with systemctl answering with those exit codes (0: enabled, active; stand-ins
# for systemctl and for orvane on PATH).
autostart_runs() {
    local bin="$E2E_DIR/autostart-bin"
    rm -rf "$bin" "$E2E_DIR/started"
    mkdir -p "$bin"
    printf '#!/bin/sh\ncase "$*" in *is-enabled*) exit %s ;; *is-active*) exit %s ;; esac; exit 1\n' "$1" "$2" >"$bin/systemctl"
    printf '#!/bin/sh\ntouch %s\n' "$E2E_DIR/started" >"$bin/orvane"
    chmod +x "$bin/systemctl" "$bin/orvane"
    local command
    command=$(sed -n 's/^Exec=sh -c "\(.*\)"$/\1/p' "$tree/etc/xdg/autostart/orvane.desktop")
    [ -n "$command" ] || fail "the autostart entry's command is not one for sh -c"
    PATH="$bin:$PATH" sh -c "$command"
    [ -e "$E2E_DIR/started" ]
}
autostart_runs 1 1 || fail "the autostart entry did not start orvane with the unit disabled"
autostart_runs 0 0 && fail "the autostart entry started orvane beside the enabled unit"
autostart_runs 0 3 || fail "the autostart entry did not start orvane in a session that never reaches the target"
pass "the unit verifies; the autostart entry starts orvane unless the enabled unit does"

start_xvfb
display=$DISPLAY

note "a C and a C++ program against the installed library, through pkg-config"
cat >"$E2E_DIR/user.c" <<'C'
#include <stdio.h>
#include <tessmir.h>

int main(void)
{
    unsigned installed = INSTALLSAVER();
    unsigned adjusted = installed ? ADJUSTSAVER(1, 300, 1, 1, 1, 1) : 0;
    unsigned blanked = installed ? ADVANCESAVER() : 9;
    printf("%u %u %u %u\n", installed != 0, adjusted, blanked, REMOVESAVER() == installed);
    return 0;
}
C
export PKG_CONFIG_SYSROOT_DIR="$root" PKG_CONFIG_PATH="$tree/$libdir/pkgconfig"
read -ra flags <<<"$(pkg-config --cflags --libs tessmir)" || fail "pkg-config does not know tessmir"
#   compiler | language and standard
while read -r compiler language; do
    program="$E2E_DIR/user-$compiler"
    $compiler -x "$language" -Wall -Wextra -Werror -pedantic "$E2E_DIR/user.c" -x none "${flags[@]}" \
        -Wl,-rpath,"$tree/$libdir" -o "$program" 2>"$E2E_DIR/compile.txt" ||
        fail "$compiler cannot build against tessmir.h: $(cat "$E2E_DIR/compile.txt")"
    expect "$compiler program: installed, adjusted, not blanked, removed" "$(cd / && "$program")" "1 1 0 1"
done <<TABLE
cc c
c++ c++
TABLE

note "the installed orvane shows its window, started from another folder"
cd /
start_orvane --window "$tree/bin/orvane"
stop_orvane TERM
expect "installed orvane's exit status" "$ORVANE_STATUS" 0

note "the command line"
usage='^Usage: orvane'
# display (none, or the Xvfb) | arguments | exit status | standard output | standard error (extended regular expressions; - for empty)
while IFS='|' read -r which arguments status out err; do
    read -ra argv <<<"$arguments"
    if [ "$which" = none ]; then
        run=(env -u DISPLAY)
    else
        run=(env DISPLAY="$display")
    fi
    actual=0
    ("${run[@]}" timeout 20 "$tree/bin/orvane" "${argv[@]}") >"$E2E_DIR/out" 2>"$E2E_DIR/err" || actual=$?
    case="orvane $arguments ($which display)"
    expect "$case: exit status" "$actual" "$status"
    for stream in out err; do
        pattern=${!stream}
        if [ "$pattern" = - ]; then
            [ ! -s "$E2E_DIR/$stream" ] || fail "$case: std$stream is not empty: $(cat "$E2E_DIR/$stream")"
        else
            grep -Eq "$pattern" "$E2E_DIR/$stream" || fail "$case: std$stream lacks /$pattern/: $(cat "$E2E_DIR/$stream")"
        fi
    done
done <<TABLE
none|--help|0|$usage|-
xvfb|--help|0|$usage|-
none|-help|0|$usage|-
none|--version|0|^orvane [0-9]+\.[0-9]+\.[0-9]+$|-
xvfb|-version|0|^orvane [0-9]+\.[0-9]+\.[0-9]+$|-
none|--bogus|2|-|unknown option '--bogus'
xvfb|--bogus|2|-|$usage
none|-display|2|-|needs a display name
xvfb|--display|2|-|$usage
none|extra|2|-|unknown option 'extra'
none||1|-|cannot open display
none|-display :0.bogus|1|-|cannot open display
TABLE

note "-display picks the display, for the window and the saver"
start_orvane --window env DISPLAY=:4095.0 "$tree/bin/orvane" -display "$display"
mapped=$(grep -o 'tessmir\.shared@.*' "/proc/$ORVANE_PID/maps" | sort -u | tr '\n' ' ')
expect "the saver's state orvane -display maps" "$mapped" "tessmir.shared@$display "
xte "mousemove $((SCREEN_W - 1)) 0"
wait_until screen_black || fail "the top-right corner did not blank the display given by -display"
note "the top-right corner blanked $display"
xte "mousemove $((SCREEN_W / 2)) $((SCREEN_H / 2))"
wait_until screen_lit || fail "the display did not come back"
stop_orvane TERM
expect "orvane -display exit status" "$ORVANE_STATUS" 0
pass "installed tree, run path, header, pkg-config, man pages, entries, command line"
