// SPDX-License-Identifier: MIT
// What a repaint changed. Every paint of a client window is kept as the list
// of texts it drew; a repaint the program asked for is compared with the last
// one, and only the rectangles whose pixels can differ are painted again (on
// the clock's tick, the cells of the digits that turned). A repaint that
// draws other lines, rectangles, colours or flags, or a text whose changed
// characters move the rest, is painted whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/pm_types.h"

// One WinDrawText of a paint, in the window's top-down coordinates.
struct DrawnText {
    std::string text;
    // The rectangle, uncut, then cut to the window.
    int64_t x, y, w, h;
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    LONG foreground, background;
    USHORT flags;
};

struct PaintArea {
    int left, top, right, bottom;
};

// The advance of the first `length` bytes of a text in the windows' font.
using TextAdvance = std::function<int(const char* text, int length)>;

// How far a glyph's ink may reach above or below the font's ascent and
// descent: not at all, the face's ascent and descent hold all its glyphs.
constexpr int INK_BEYOND_BOX = 0;

// The areas to paint again to turn `before` into `after`, texts of this
// height (ascent and descent); nullopt when the window must be painted whole.
// `overhang` is how far a glyph's ink may reach past its advance.
std::optional<std::vector<PaintArea>> ChangedAreas(const std::vector<DrawnText>& before,
                                                   const std::vector<DrawnText>& after, int height, int overhang,
                                                   const TextAdvance& advance);

// The byte range [first, last) of a text whose glyphs, drawn from `left`,
// can reach the columns [areaLeft, areaRight).
std::pair<int, int> GlyphsReaching(const std::string& text, int64_t left, int areaLeft, int areaRight, int overhang,
                                   const TextAdvance& advance);

// Where a text of this advance starts, as WinDrawText places it, and the top
// of a text of this height.
int64_t TextLeft(const DrawnText& drawn, int advance);
int64_t TextTop(const DrawnText& drawn, int height);
