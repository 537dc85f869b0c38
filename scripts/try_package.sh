#!/usr/bin/env bash
# Proves the Debian package on a pristine Debian 12: builds a minimal root
# with mmdebstrap from this machine's apt sources, installs the package there
# with apt-get, runs orvane (--version, a wrong option, no display, then its
# window on a private Xvfb shared into the root), removes it with --purge and
# lists anything of it left behind. Needs root and the network to the apt
# sources. Usage: scripts/try_package.sh [orvane_*.deb] (default: build it).
set -euo pipefail
cd "$(dirname "$0")/.."

[ "$(id -u)" -eq 0 ] || { echo "try_package.sh needs root (chroot, mounts)" >&2; exit 1; }
deb=${1:-$(bash scripts/package.sh)}
deb=$(realpath "$deb")
for tool in mmdebstrap Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done

work=$(mktemp -d /tmp/orvane-try.XXXXXX)
root=$work/root
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mmdebstrap --quiet --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' bookworm "$work/root.tar" \
    /etc/apt/sources.list.d/debian.sources
mkdir "$root"
tar -C "$root" -xf "$work/root.tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
(cd "$root" && find . -xdev | sort) >"$work/before.txt"

Xvfb -displayfd 3 -screen 0 640x400x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$work/display")"

# Inside the root: install, run, purge. orvane's window is looked for from
# outside; the marker file tells the inside when it was seen.
cat >"$root/root/try.sh" <<INSIDE
set -eu
export DEBIAN_FRONTEND=noninteractive
cd /root
apt-get update -qq
apt-get install -y -qq ./$(basename "$deb") >/dev/null
echo "installed: \$(dpkg -L orvane | grep -c .) paths"
cd /
echo "orvane --version: \$(orvane --version)"
status=0; orvane --bogus 2>/dev/null || status=\$?; echo "orvane --bogus: exit \$status"
status=0; env -u DISPLAY orvane 2>&1 || status=\$?; echo "orvane without a display: exit \$status"
orvane -display $display & pid=\$!
for _ in \$(seq 600); do [ -e /tmp/window-seen ] && break; sleep 0.1; done
failed=0
[ -e /tmp/window-seen ] && echo "window shown on $display" || { echo "NO WINDOW"; failed=1; }
rm -f /tmp/window-seen
kill -TERM \$pid; status=0; wait \$pid || status=\$?; echo "orvane on SIGTERM: exit \$status"
apt-get remove --purge -y -qq orvane >/dev/null
apt-get autoremove --purge -y -qq >/dev/null
dpkg -s orvane >/dev/null 2>&1 && { echo "STILL INSTALLED"; failed=1; } || echo "removed and purged"
exit \$failed
INSIDE
(
    for _ in $(seq 3000); do
        if [ -n "$(DISPLAY=$display xdotool search --class Orvane 2>/dev/null || true)" ]; then
            touch "$root/tmp/window-seen"
            break
        fi
        sleep 0.1
    done
) &
inside=0
unshare --mount --pid --fork /bin/sh -c "mount -t proc proc '$root/proc' && mkdir -p '$root/tmp/.X11-unix' &&
    mount --bind /tmp/.X11-unix '$root/tmp/.X11-unix' && chroot '$root' sh /root/try.sh" || inside=$?
wait $! 2>/dev/null || true
rm -f "$root/root/try.sh" "$root/root/$(basename "$deb")"

# What the package leaves: nothing of its own. The user's profile and the
# saver's runtime file are the user's, as with any program.
(cd "$root" && find . -xdev | sort) >"$work/after.txt"
left=$(comm -13 "$work/before.txt" "$work/after.txt" | grep -Ei 'orvane|tessmir' |
    grep -Ev '^\./root/\.config/orvane(/profile\.ini)?$|^\./tmp/tessmir-0(/tessmir\.shared)?$|^\./var/(log|cache|lib/apt)/' || true)
if [ -n "$left" ]; then
    echo "left behind:"
    echo "$left"
    exit 1
fi
echo "nothing of the package left behind"
[ "$inside" -eq 0 ] || { echo "the package failed in the pristine root" >&2; exit 1; }
