#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages orvane, libtessmir1 and libtessmir-dev (and the
# source package) from debian/ with dpkg-buildpackage, in a copy of the
# source tree under build-package/ (or $ORVANE_PACKAGE_DIR) so this tree stays
# clean; checks the build log's hardening flags with blhc and the results with
# lintian, which must report no error and no warning. The build log and
# lintian's output are kept beside the packages; the paths of the .debs
# (the three packages and their debug symbols) are printed last. Extra
# DEB_BUILD_OPTIONS (nocheck, parallel=N) pass through.
set -euo pipefail
cd "$(dirname "$0")/.."

package_dir=$(realpath -m "${ORVANE_PACKAGE_DIR:-build-package}")
version=$(dpkg-parsechangelog -S Version)
source_dir=$package_dir/orvane-$version

# What git tracks and what it would add, as it stands in the working tree.
rm -rf "$package_dir"
mkdir -p "$source_dir"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -C "$source_dir" -xf -

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} parallel=$(nproc)"
(cd "$source_dir" && dpkg-buildpackage -us -uc) >"$package_dir/build.log" 2>&1 ||
    { tail -40 "$package_dir/build.log" >&2; echo "dpkg-buildpackage failed: $package_dir/build.log" >&2; exit 1; }

blhc --arch "$(dpkg --print-architecture)" "$package_dir/build.log" >"$package_dir/blhc.txt" 2>&1 ||
    { cat "$package_dir/blhc.txt" >&2; echo "blhc: hardening flags missing" >&2; exit 1; }
changes=$package_dir/orvane_${version}_$(dpkg --print-architecture).changes
lintian --fail-on error,warning --tag-display-limit 0 "$changes" >"$package_dir/lintian.txt" 2>&1 ||
    { cat "$package_dir/lintian.txt" >&2; echo "lintian: errors or warnings" >&2; exit 1; }
cat "$package_dir/lintian.txt" >&2
ls "$package_dir"/*.deb
