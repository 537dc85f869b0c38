// SPDX-License-Identifier: MIT
// Device contexts as far as dialogs need them: a window's device answers
// questions about the display it is shown on. The only capabilities asked are
// the font resolutions, which are the display's dots per inch (one figure for
// both directions, as desktops set it).
#include "dialog_facility.h"
#include "display_resolution.h"

namespace {

constexpr LONG CAPS_VERTICAL_FONT_RES = 38;

} // namespace

// The device of a window is named by the window itself; it needs no closing.
HDC DialogOpenWindowDC(HWND hwnd) { return hwnd; }

// Capabilities other than the font resolutions read 0.
BOOL DialogQueryCaps(HDC hdc, LONG first, LONG count, LONG* values)
{
    if (!hdc || !values || count < 0)
        return FALSE;
    const LONG resolution = DisplayResolution();
    for (LONG i = 0; i < count; ++i) {
        const LONG capability = first + i;
        values[i] = capability == CAPS_HORIZONTAL_FONT_RES || capability == CAPS_VERTICAL_FONT_RES ? resolution : 0;
    }
    return TRUE;
}
