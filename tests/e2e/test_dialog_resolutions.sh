#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# At 96, 120, 144 and 192 dpi every text of both settings dialogs fits its
# control (dialog_fit measures them with the facility's own widgets and
# fonts), each dialog grows with the resolution from its 96-dpi size, and the
# dialog orvane opens has exactly the measured size. An Xft.dpi resource
# outranks the screen's millimetres. Leaves screenshots of the window and the
# full dialog at 96 and 192 dpi.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/harness_dialog.sh"
e2e_begin
FIT=$TOOLS/dialog_fit
declare -A SIZE # "<dpi> <template>" -> "width height"

# The fit report on the current display; fails when a text does not fit.
measure() {
    "$FIT" >"$E2E_DIR/fit.txt" || { cat "$E2E_DIR/fit.txt"; fail "a text does not fit its control at $1 dpi"; }
    local reported
    reported=$(awk '/^resolution/ {print $2}' "$E2E_DIR/fit.txt")
    # Xvfb keeps its size in whole millimetres, which can cost a dot per inch.
    ((reported >= $1 - 1 && reported <= $1 + 1)) || fail "resolution $reported on a $1-dpi display"
    note "$1 dpi: every text fits; $(grep '^dialog' "$E2E_DIR/fit.txt" | tr '\n' ';')"
}

measured_size() {
    awk -v id="$1" '$1 == "dialog" && $2 == id {print $4, $5}' "$E2E_DIR/fit.txt"
}

# Opens the dialog of the given system version in a fresh orvane and checks
# its size against the measured one; $3 names a screenshot to keep.
open_real_dialog() {
    local version=$1 id=$2 shot=${3:-} width height
    #             version interval minimum bean enabled 8514 VGA EGA mono delay
    write_profile "$version" 5     4096    0    1       1    1   1   1    300
    start_orvane --window
    open_dialog
    read -r _ _ width height <<<"$(geometry "$DIALOG")"
    expect "template $id as opened by orvane" "$width $height" "$(measured_size "$id")"
    [ -z "$shot" ] || dialog_screenshot "$shot" >/dev/null
    xte "key Escape"
    wait_dialog_closed
    stop_orvane TERM
}

# Within a tenth of the resolution's ratio, so the dialog grows with it.
expect_scaled() {
    local dpi=$1 id=$2 base width height
    read -r width height <<<"${SIZE[$dpi $id]}"
    read -r base _ <<<"${SIZE[96 $id]}"
    ((width * 96 * 10 >= base * dpi * 9 && width * 96 * 10 <= base * dpi * 11)) ||
        fail "template $id is $width wide at $dpi dpi, $base at 96"
    read -r _ base <<<"${SIZE[96 $id]}"
    ((height * 96 * 10 >= base * dpi * 9 && height * 96 * 10 <= base * dpi * 11)) ||
        fail "template $id is $height high at $dpi dpi, $base at 96"
}

for dpi in 96 120 144 192; do
    start_xvfb --dpi "$dpi"
    measure "$dpi"
    for id in 259 270; do
        SIZE[$dpi $id]=$(measured_size $id)
        [ -n "${SIZE[$dpi $id]}" ] || fail "no size of template $id at $dpi dpi"
        expect_scaled "$dpi" "$id"
    done
    suffix=""
    [ "$dpi" = 96 ] || suffix="-${dpi}dpi"
    shot=""
    [ "$dpi" != 192 ] || shot=screenshot-dialog-full$suffix.png
    open_real_dialog 10 259 "$shot"
    open_real_dialog 20 270
    if [ "$dpi" = 96 ] || [ "$dpi" = 192 ]; then
        start_orvane --window
        screenshot "$FRAME" "screenshot-window$suffix.png" >/dev/null
        stop_orvane TERM
    fi
    stop_xvfb
done

note "Xft.dpi set by the desktop wins over the screen's size"
start_xvfb --dpi 96
echo 'Xft.dpi: 144' | xrdb -merge
measure 144
for id in 259 270; do
    expect "template $id with Xft.dpi 144" "$(measured_size $id)" "${SIZE[144 $id]}"
done
open_real_dialog 10 259
