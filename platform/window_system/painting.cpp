// SPDX-License-Identifier: MIT
// Presentation spaces, WinDrawText and the text box; see painting.h. The
// default font is a 10-point sans-serif face at the display's resolution.
// Each paint's texts are kept, so that a repaint can draw only what changed
// (paint_changes.h), in the same order and clipped to the changed areas, so
// that each of their pixels comes out as a whole paint would leave it.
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
#include <string>
#include <string_view>
#include <vector>

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>
#include <FL/x.H>

#include "dialog_presparam.h"
#include "display_resolution.h"
#include "message_pump.h"
#include "paint_changes.h"

namespace {

constexpr int DEFAULT_POINTS = 10;
// Text placed this far out cannot reach the window (X coordinates are 16-bit).
constexpr int64_t ON_SCREEN_LIMIT = 30000;
const Fl_Color NEUTRAL_GREY = fl_rgb_color(0x40, 0x40, 0x40);

struct Paint {
    HWND hwnd = 0;
    int width = 0;
    int height = 0;
    bool drawing = true; // false: the texts are only noted, for a repaint to compare
    std::vector<DrawnText>* drawn = nullptr;
};

// A window's last paint, as drawn.
struct LastPaint {
    int width = 0;
    int height = 0;
    std::vector<DrawnText> drawn;
};

std::map<HPS, HWND> spaces;
std::map<HWND, LastPaint> lastPaints;
HPS nextSpace = 1;
Paint paint;

// The size is worked out again only when the display's resolution changes.
void UseDefaultFont()
{
    static int resolution = 0;
    static int pixels = 0;
    if (const int now = DisplayResolution(); now != resolution) {
        resolution = now;
        pixels = FontPixels(DEFAULT_POINTS, now);
    }
    fl_font(FL_HELVETICA, pixels);
}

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

// Advances of single characters in the default font at the size they were
// measured at: each tick measures the same few characters again. A text's
// advance is the sum of its characters' (Xft's glyph advances are whole
// pixels and add up without kerning).
constexpr int UNMEASURED = -1;
int asciiAdvances[128];
std::map<std::string, int, std::less<>> otherAdvances;
int advancesSize = 0;

int Measured(std::string_view character)
{
    return static_cast<int>(std::ceil(fl_width(character.data(), static_cast<int>(character.size()))));
}

int CharacterAdvance(std::string_view character)
{
    const auto byte = static_cast<unsigned char>(character[0]);
    if (byte < 128) {
        int& advance = asciiAdvances[byte];
        if (advance == UNMEASURED)
            advance = Measured(character);
        return advance;
    }
    auto found = otherAdvances.find(character);
    if (found == otherAdvances.end())
        found = otherAdvances.emplace(std::string(character), Measured(character)).first;
    return found->second;
}

int Advance(const char* text, int length)
{
    UseDefaultFont();
    if (fl_size() != advancesSize) {
        std::fill(std::begin(asciiAdvances), std::end(asciiAdvances), UNMEASURED);
        otherAdvances.clear();
        advancesSize = fl_size();
    }
    int width = 0;
    for (int at = 0; at < length;) {
        const int bytes = std::clamp(fl_utf8len(text[at]), 1, length - at);
        width += CharacterAdvance({text + at, static_cast<size_t>(bytes)});
        at += bytes;
    }
    return width;
}

TextSize Measure(const char* text, int length)
{
    const int width = Advance(text, length);
    return {width, fl_height() - fl_descent(), fl_descent()};
}

// How far a glyph's ink may reach past its advance: a quarter of the font's
// size, more than any side bearing of the sans-serif face.
int Overhang()
{
    UseDefaultFont();
    return fl_size() / 4 + 1;
}

int TextHeight()
{
    UseDefaultFont();
    return fl_height();
}

// The line's erase, then its bytes [from, to) where the whole text puts them.
void Draw(const DrawnText& line, int from, int to)
{
    const int clipWidth = line.clipRight - line.clipLeft, clipHeight = line.clipBottom - line.clipTop;
    if (line.flags & DT_ERASERECT)
        fl_rectf(line.clipLeft, line.clipTop, clipWidth, clipHeight, Background(line.background));
    const int count = static_cast<int>(line.text.size());
    const TextSize size = Measure(line.text.data(), count);
    const int64_t left = TextLeft(line, size.width);
    const int64_t top = TextTop(line, size.ascent + size.descent);
    if (to > from && std::abs(left) < ON_SCREEN_LIMIT && std::abs(top) < ON_SCREEN_LIMIT) {
        fl_push_clip(line.clipLeft, line.clipTop, clipWidth, clipHeight);
        fl_color(Foreground(line.foreground));
        fl_draw(line.text.data() + from, to - from, static_cast<int>(left + Advance(line.text.data(), from)),
                static_cast<int>(top + size.ascent));
        fl_pop_clip();
    }
}

// The window as the whole paint left it, inside one area.
void Repaint(const std::vector<DrawnText>& drawn, const PaintArea& area)
{
    fl_push_clip(area.left, area.top, area.right - area.left, area.bottom - area.top);
    fl_rectf(area.left, area.top, area.right - area.left, area.bottom - area.top, FL_BACKGROUND_COLOR);
    const int overhang = Overhang();
    const int height = TextHeight();
    for (const DrawnText& line : drawn) {
        const int64_t top = TextTop(line, height);
        if (top - INK_BEYOND_BOX >= area.bottom || top + height + INK_BEYOND_BOX <= area.top) {
            Draw(line, 0, 0); // its erase alone reaches the area
            continue;
        }
        const int64_t left = TextLeft(line, Advance(line.text.data(), static_cast<int>(line.text.size())));
        const auto [from, to] = GlyphsReaching(line.text, left, area.left, area.right, overhang, Advance);
        Draw(line, from, to);
    }
    fl_pop_clip();
}

// The window's paint, drawn or only noted.
std::vector<DrawnText> SendPaint(HWND hwnd, int width, int height, bool drawing)
{
    std::vector<DrawnText> drawn;
    const Paint outer = paint;
    paint = {hwnd, width, height, drawing, &drawn};
    SendToWindow(hwnd, WM_PAINT, 0, 0);
    paint = outer;
    return drawn;
}
}

void PaintWindow(HWND hwnd, int width, int height)
{
    fl_rectf(0, 0, width, height, FL_BACKGROUND_COLOR);
    lastPaints[hwnd] = {width, height, SendPaint(hwnd, width, height, true)};
}

bool PaintWindowChanges(HWND hwnd, int width, int height)
{
    const auto last = lastPaints.find(hwnd);
    if (last == lastPaints.end() || last->second.width != width || last->second.height != height)
        return false;
    std::vector<DrawnText> drawn = SendPaint(hwnd, width, height, false);
    const auto areas = ChangedAreas(last->second.drawn, drawn, TextHeight(), Overhang(), Advance);
    if (!areas)
        return false;
    for (const PaintArea& area : *areas)
        Repaint(drawn, area);
    last->second.drawn = std::move(drawn);
    return true;
}

void ForgetPaint(HWND hwnd) { lastPaints.erase(hwnd); }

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
    DrawnText line{.text = std::string(text ? text : "", count),
                   .x = rect->xLeft,
                   .y = int64_t{paint.height} - rect->yTop,
                   .w = int64_t{rect->xRight} - rect->xLeft,
                   .h = int64_t{rect->yTop} - rect->yBottom,
                   .foreground = foreground,
                   .background = background,
                   .flags = flags};
    line.clipLeft = static_cast<int>(std::clamp<int64_t>(line.x, 0, paint.width));
    line.clipTop = static_cast<int>(std::clamp<int64_t>(line.y, 0, paint.height));
    line.clipRight = static_cast<int>(std::clamp<int64_t>(line.x + line.w, 0, paint.width));
    line.clipBottom = static_cast<int>(std::clamp<int64_t>(line.y + line.h, 0, paint.height));
    if (line.clipRight <= line.clipLeft || line.clipBottom <= line.clipTop)
        return count;
    if (paint.drawing)
        Draw(line, 0, count);
    paint.drawn->push_back(std::move(line));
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
