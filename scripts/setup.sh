#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing (only those), then configures
# and builds into build/ (or $ORVANE_BUILD_DIR): everything, or the targets
# named as arguments. ORVANE_PACKAGES=run installs only what building orvane
# and showing it on a private display needs; the default is everything the
# tests need too. Safe to run again and again, also after a configure that
# failed for want of a package. --packages-only stops after the packages.
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(
    build-essential cmake ninja-build pkg-config
    libfltk1.3-dev libx11-dev libxi-dev libsm-dev libice-dev
    libxft-dev libfontconfig-dev libxinerama-dev libxcursor-dev libxrender-dev libxfixes-dev libxext-dev libxss-dev
    libxtst-dev libxres-dev libxcomposite-dev libxdamage-dev libdbus-1-dev libxrandr-dev lld-16
    libwayland-dev wayland-protocols plasma-wayland-protocols libwayland-bin libpulse-dev
    fonts-dejavu-core
)
display_packages=(xvfb x11-utils x11-apps xdotool imagemagick procps)
test_packages=(
    dbus-daemon dbus-bin libgtest-dev libgmock-dev libbenchmark-dev
    xautomation x11-xserver-utils xserver-xephyr picom locales strace mount iproute2 clang-14 libclang-rt-14-dev
    dpkg-dev fakeroot debhelper lintian blhc devscripts appstream desktop-file-utils man-db groff-base python3
    python3-dbus python3-dbusmock libglib2.0-bin xdg-utils i3lock xsecurelock python3-pygame
    xserver-xorg-core xserver-xorg-video-dummy libgl1-mesa-dri
    sway foot wtype grim xwayland swaylock suckless-tools
    light-locker mate-screensaver xfce4-power-manager lxqt-powermanagement
    pulseaudio pulseaudio-utils
)

packages=("${build_packages[@]}" "${display_packages[@]}")
[ "${ORVANE_PACKAGES:-test}" = run ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

[ "${1:-}" = --packages-only ] && exit 0

# A configure that failed leaves a cache of what it could not find; the next
# attempt starts from an empty one.
build_dir=${ORVANE_BUILD_DIR:-build}
mkdir -p "$build_dir"
configure() { cmake -S . -B "$build_dir" -G Ninja ${ORVANE_CMAKE_ARGS:-} >"$build_dir/configure.log" 2>&1; }
if ! configure; then
    rm -rf "$build_dir/CMakeCache.txt" "$build_dir/CMakeFiles"
    configure || { cat "$build_dir/configure.log" >&2; exit 1; }
fi
cmake --build "$build_dir" ${1:+--target "$@"}
