#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's pictures again: builds what the tests need and runs the
# end-to-end tests that take them (the dialogs at 96 dpi, the window and the
# full dialog at 96 and 192 dpi, the warning before the blank half way),
# keeping each picture in docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${ORVANE_BUILD_DIR:-build}
bash scripts/setup.sh orvane dialog_fit
ORVANE_SCREENSHOT_DIR="$PWD/docs" ctest --test-dir "$build_dir" --output-on-failure \
    -R '^e2e_test_(dialog_(full|saver|resolutions)|saver_warning)$'
ls -l docs/screenshot-*.png
