#!/usr/bin/env bash
# Builds the Debian package orvane_<version>_<arch>.deb in build-package/ (or
# $ORVANE_PACKAGE_DIR) with `cpack -G DEB`, installed under /usr with its
# autostart entry in /etc, and checks it with lintian, which must report no
# errors. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

package_dir=${ORVANE_PACKAGE_DIR:-build-package}
ORVANE_BUILD_DIR=$package_dir \
ORVANE_CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_SYSCONFDIR=/etc -DBUILD_TESTING=OFF" \
    bash scripts/setup.sh orvane tessmir dist_files >/dev/null
rm -f "$package_dir"/orvane_*.deb
(cd "$package_dir" && cpack -G DEB >/dev/null)
package=$(ls "$package_dir"/orvane_*.deb)
lintian --fail-on error --tag-display-limit 0 "$package" >&2
realpath "$package"
