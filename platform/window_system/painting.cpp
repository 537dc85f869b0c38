// SPDX-License-Identifier: MIT
// Presentation spaces, WinDrawText and the text box; see painting.h. The
// default font is a 10-point sans-serif face at the display's resolution.
// Logical colours: CLR_NEUTRAL is a neutral grey text, CLR_BACKGROUND the
// dialog background; any other colour counts as the text colour in front and
// as the background behind.
#include "painting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "dialog_presparam.h"
#include "display_resolution.h"
#include "message_pump.h"

namespace {

constexpr int DEFAULT_POINTS = 10;
// Text placed this far out cannot reach the window (X coordinates are 16-bit).
constexpr int64_t ON_SCREEN_LIMIT = 30000;
const Fl_Color NEUTRAL_GREY = fl_rgb_color(0x40, 0x40, 0x40);

struct Paint {
    HWND hwnd = 0;
    int width = 0;
    int height = 0;
};

std::map<HPS, HWND> spaces;
HPS nextSpace = 1;
Paint paint;

void UseDefaultFont() { fl_font(FL_HELVETICA, FontPixels(DEFAULT_POINTS, DisplayResolution())); }

Fl_Color Foreground(LONG colour) { return colour == CLR_BACKGROUND ? FL_BACKGROUND_COLOR : NEUTRAL_GREY; }

Fl_Color Background(LONG colour) { return colour == CLR_NEUTRAL ? NEUTRAL_GREY : FL_BACKGROUND_COLOR; }

// The characters to draw: -1 means up to the NUL; other negative lengths draw nothing.
int TextLength(LONG length, const char* text)
{
    if (!text || length < -1)
        return 0;
    return length == -1 ? static_cast<int>(std::strlen(text)) : length;
}

struct TextSize {
    int width;
    int ascent;
    int descent;
};

TextSize Measure(const char* text, int length)
{
    UseDefaultFont();
    const int width = length > 0 ? static_cast<int>(std::ceil(fl_width(text, length))) : 0;
    return {width, fl_height() - fl_descent(), fl_descent()};
}

}

void PaintWindow(HWND hwnd, int width, int height)
{
    fl_rectf(0, 0, width, height, FL_BACKGROUND_COLOR);
    const Paint outer = paint;
    paint = {hwnd, width, height};
    SendToWindow(hwnd, WM_PAINT, 0, 0);
    paint = outer;
}

HPS OpenPresentationSpace(HWND hwnd)
{
    const HPS hps = nextSpace++;
    spaces[hps] = hwnd;
    return hps;
}

bool ClosePresentationSpace(HPS hps) { return spaces.erase(hps) != 0; }

LONG DrawTextIn(HPS hps, LONG length, const char* text, const RECTL* rect, LONG foreground, LONG background,
                USHORT flags, HWND* unpainted)
{
    *unpainted = 0;
    const auto space = spaces.find(hps);
    if (space == spaces.end() || !rect)
        return 0;
    if (space->second != paint.hwnd || !paint.hwnd) {
        *unpainted = space->second;
        return 0;
    }
    const int count = TextLength(length, text);
    // The rectangle in FLTK's top-down window coordinates, then cut to the
    // window, since the program may pass any rectangle at all.
    const int64_t x = rect->xLeft;
    const int64_t y = int64_t{paint.height} - rect->yTop;
    const int64_t w = int64_t{rect->xRight} - rect->xLeft;
    const int64_t h = int64_t{rect->yTop} - rect->yBottom;
    const int clipLeft = static_cast<int>(std::clamp<int64_t>(x, 0, paint.width));
    const int clipTop = static_cast<int>(std::clamp<int64_t>(y, 0, paint.height));
    const int clipRight = static_cast<int>(std::clamp<int64_t>(x + w, 0, paint.width));
    const int clipBottom = static_cast<int>(std::clamp<int64_t>(y + h, 0, paint.height));
    if (clipRight <= clipLeft || clipBottom <= clipTop)
        return count;
    if (flags & DT_ERASERECT)
        fl_rectf(clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop, Background(background));
    const TextSize size = Measure(text, count);
    const int64_t left = (flags & DT_CENTER) ? x + (w - size.width) / 2 : x;
    const int64_t top = (flags & DT_VCENTER) ? y + (h - size.ascent - size.descent) / 2 : y;
    if (count > 0 && std::abs(left) < ON_SCREEN_LIMIT && std::abs(top) < ON_SCREEN_LIMIT) {
        fl_push_clip(clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop);
        fl_color(Foreground(foreground));
        fl_draw(text, count, static_cast<int>(left), static_cast<int>(top + size.ascent));
        fl_pop_clip();
    }
    return count;
}

bool QueryTextBoxIn(HPS hps, LONG length, const char* text, LONG count, POINTL* points)
{
    if (!spaces.contains(hps) || !points || count <= 0 || length < 0 || (length > 0 && !text) || !fl_display)
        return false;
    const TextSize size = Measure(text, length);
    const POINTL box[TXTBOX_COUNT] = {
        {0, size.ascent},          // TXTBOX_TOPLEFT
        {0, -size.descent},        // TXTBOX_BOTTOMLEFT
        {size.width, size.ascent}, // TXTBOX_TOPRIGHT
        {size.width, -size.descent}, // TXTBOX_BOTTOMRIGHT
        {size.width, 0},           // TXTBOX_CONCAT
    };
    for (LONG i = 0; i < count && i < TXTBOX_COUNT; ++i)
        points[i] = box[i];
    return true;
}
