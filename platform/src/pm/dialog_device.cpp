// Device contexts as far as dialogs need them: a window's device answers
// questions about the display it is shown on. The only capabilities asked are
// the font resolutions, which are the display's dots per inch.
#include <FL/Fl.H>
#include <FL/x.H>

#include <cmath>

#include "dialog_facility.h"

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
    fl_open_display();
    float horizontal = 0;
    float vertical = 0;
    Fl::screen_dpi(horizontal, vertical);
    for (LONG i = 0; i < count; ++i) {
        const LONG capability = first + i;
        values[i] = capability == CAPS_HORIZONTAL_FONT_RES ? std::lround(horizontal)
                    : capability == CAPS_VERTICAL_FONT_RES ? std::lround(vertical)
                                                           : 0;
    }
    return TRUE;
}
