// SPDX-License-Identifier: MIT
// The dialogs' system font; see dialog_font.h.
#include "dialog_font.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cmath>

#include "display_resolution.h"

namespace {

constexpr int PIXELS_AT96 = 14;

} // namespace

int DialogFontPixels(int dpi) { return static_cast<int>(std::lround(PIXELS_AT96 * dpi / 96.0)); }

int DialogFontSize() { return DialogFontPixels(DisplayResolution()); }

// The average over the letters, as the old platform's dialog units were.
DialogFontMetrics MeasureDialogFont()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    fl_open_display();
    fl_font(DIALOG_FACE, DialogFontSize());
    return {fl_width(letters) / (sizeof letters - 1), fl_height()};
}
