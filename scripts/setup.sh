#!/usr/bin/env bash
# Installs the Debian packages that are missing (only those), then configures
# and builds into build/ (or $ORVANE_BUILD_DIR): everything, or the targets
# named as arguments. Safe to run again and again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config
    libfltk1.3-dev libx11-dev libxi-dev libxtst-dev libsm-dev libice-dev
    libxft-dev libfontconfig-dev libxinerama-dev libxcursor-dev libxrender-dev libxfixes-dev libxext-dev libxss-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xserver-xephyr picom x11-xserver-utils x11-utils x11-apps xautomation xdotool imagemagick fonts-dejavu-core procps locales
    strace clang-14 libclang-rt-14-dev
    dpkg-dev fakeroot lintian desktop-file-utils man-db groff-base
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${ORVANE_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja ${ORVANE_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" ${1:+--target "$@"}
