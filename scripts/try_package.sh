#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Proves the source and binary packages on a pristine Debian 12, made with
# mmdebstrap from this machine's apt sources. In one root: `apt-get build-dep`
# on this tree, `dpkg-buildpackage -us -uc -b`, then debian/tests run by
# autopkgtest on the packages built there. In a second, fresh root: the three
# packages installed with apt-get, orvane run (--version, a wrong option, no
# display), a C program built against libtessmir-dev through pkg-config and
# run, everything purged, and nothing of the packages left behind. Needs root
# and the network to the apt sources.
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || { echo "try_package.sh needs root (chroot, mounts)" >&2; exit 1; }
command -v mmdebstrap >/dev/null || { echo "needs mmdebstrap" >&2; exit 1; }
sources=/etc/apt/sources.list.d/debian.sources
[ -f "$sources" ] || sources=/etc/apt/sources.list
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)

work=$(mktemp -d /var/tmp/orvane-try.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
mmdebstrap --quiet --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' bookworm "$work/root.tar" "$sources"

# fresh_root NAME: a new root from the tarball, able to resolve names.
fresh_root() {
    mkdir "$work/$1"
    tar -C "$work/$1" -xf "$work/root.tar"
    cp /etc/resolv.conf "$work/$1/etc/resolv.conf"
}

# in_root NAME SCRIPT: runs the shell SCRIPT in /root of the root, in mount
# and process namespaces of its own.
in_root() {
    unshare --mount --pid --fork --propagation private sh -c '
        set -e
        mount --rbind /dev "$1/dev"
        mount -t proc proc "$1/proc"
        exec chroot "$1" /usr/bin/env -i HOME=/root DEBIAN_FRONTEND=noninteractive \
            PATH=/usr/sbin:/usr/bin:/sbin:/bin sh -euc "cd /root && $2"
    ' in-root "$work/$1" "$2"
}

echo "== build root: apt-get build-dep ./, dpkg-buildpackage -us -uc -b"
fresh_root build
source_dir=build/root/orvane-$version
mkdir -p "$work/$source_dir"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -C "$work/$source_dir" -xf -
in_root build "apt-get update -qq && apt-get build-dep -y -qq ./orvane-$version >/dev/null &&
    cd orvane-$version && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc -b >../build.log 2>&1 ||
    { tail -40 ../build.log; exit 1; }"
debs=(orvane libtessmir1 libtessmir-dev)
for package in "${debs[@]}"; do
    [ -f "$work/build/root/${package}_${version}_$arch.deb" ] || { echo "not built: $package" >&2; exit 1; }
done
echo "built: $(cd "$work/build/root" && ls ./*.deb | tr '\n' ' ')"

echo "== build root: autopkgtest on the packages built there"
in_root build "apt-get install -y -qq --no-install-recommends autopkgtest >/dev/null &&
    autopkgtest --output-dir=/root/autopkgtest ./orvane-$version ./*.deb -- null"

echo "== install root: apt-get install, run, build against libtessmir-dev, purge"
fresh_root install
for package in "${debs[@]}"; do cp "$work/build/root/${package}_${version}_$arch.deb" "$work/install/root/"; done
(cd "$work/install" && find . -xdev | sort) >"$work/before.txt"
cat >"$work/install/root/user.c" <<'C'
#include <stdio.h>
#include <tessmir.h>

int main(void)
{
    printf("REMOVESAVER without INSTALLSAVER: %u\n", REMOVESAVER());
    return 0;
}
C
# A session's runtime folder, as a desktop gives one, for the saver's area
# of the programs run there.
in_root install '
export XDG_RUNTIME_DIR=$(mktemp -d)
apt-get update -qq
apt-get install -y -qq ./*.deb >/dev/null
echo "installed: $(dpkg -L orvane libtessmir1 libtessmir-dev | grep -c .) paths"
echo "orvane --version: $(orvane --version)"
status=0; orvane --bogus 2>/dev/null || status=$?; echo "orvane --bogus: exit $status"; [ $status -eq 2 ]
status=0; orvane 2>/dev/null || status=$?; echo "orvane without a display: exit $status"; [ $status -eq 1 ]
apt-get install -y -qq --no-install-recommends gcc libc6-dev pkg-config >/dev/null
apt-mark auto -qq gcc libc6-dev pkg-config >/dev/null
gcc -Wall -Werror user.c $(pkg-config --cflags --libs tessmir) -o user
ldd user | grep -Eq "libtessmir.so.1 => /(usr/)?lib/" || { echo "user does not load the installed library"; exit 1; }
./user | grep -x "REMOVESAVER without INSTALLSAVER: 0"
rm -rf user user.c ./*.deb "$XDG_RUNTIME_DIR"
apt-get purge -y -qq orvane libtessmir1 libtessmir-dev >/dev/null
apt-get autoremove --purge -y -qq >/dev/null
for package in orvane libtessmir1 libtessmir-dev; do
    ! dpkg -s $package >/dev/null 2>&1 || { echo "still installed: $package"; exit 1; }
done
echo "purged"
'

# What the packages leave: nothing of their own (apt's lists, logs and
# caches are apt's).
(cd "$work/install" && find . -xdev | sort) >"$work/after.txt"
left=$(comm -13 "$work/before.txt" "$work/after.txt" | grep -Ei 'orvane|tessmir' |
    grep -Ev '^\./var/(log|cache|lib/apt)/' || true)
if [ -n "$left" ]; then
    echo "left behind:"
    echo "$left"
    exit 1
fi
echo "nothing of the packages left behind"
