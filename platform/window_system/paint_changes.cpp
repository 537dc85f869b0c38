// SPDX-License-Identifier: MIT
// What a repaint changed; see paint_changes.h. Glyphs stand at the sum of the
// advances before them (the windows' font is drawn without kerning), so a
// changed character moves nothing after it when its advance is the old one's.
#include "paint_changes.h"

#include <algorithm>
#include <tuple>

namespace {

bool ContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the characters the texts share at the front and at the end.
std::pair<int, int> Shared(const std::string& a, const std::string& b)
{
    const int shortest = static_cast<int>(std::min(a.size(), b.size()));
    int front = 0;
    while (front < shortest && a[front] == b[front])
        ++front;
    // Bytes can match inside a character: é (C3 A9) and è (C3 A8) share their first byte, so front
    // goes back from 1 to 0 and the whole character counts as changed.
    while (front > 0 && front < static_cast<int>(b.size()) && ContinuationByte(b[front]))
        --front;
    int end = 0;
    // Bytes already counted in front are left out: from "11" to "111" front is 2 and end stays 0,
    // so the two shared parts never overlap.
    while (end < shortest - front && a[a.size() - 1 - end] == b[b.size() - 1 - end])
        ++end;
    while (end > 0 && ContinuationByte(b[b.size() - end]))
        --end;
    return {front, end};
}

// The uncut rectangle is compared as well as the clip, since centring works from it: two
// rectangles can be cut to the same clip and still place a text differently.
bool SamePlace(const DrawnText& a, const DrawnText& b)
{
    return std::tie(a.x, a.y, a.w, a.h, a.clipLeft, a.clipTop, a.clipRight, a.clipBottom, a.foreground, a.background,
                    a.flags) ==
        std::tie(b.x, b.y, b.w, b.h, b.clipLeft, b.clipTop, b.clipRight, b.clipBottom, b.foreground, b.background,
                 b.flags);
}

PaintArea WholeLine(const DrawnText& drawn)
{
    return {drawn.clipLeft, drawn.clipTop, drawn.clipRight, drawn.clipBottom};
}

int Advance(const std::string& text, int length, const TextAdvance& advance)
{
    return length > 0 ? advance(text.data(), length) : 0;
}

// The pixels the change from `before` to `after` can touch: the changed
// characters' cells widened by the overhang, the text's box by the ink beyond it.
PaintArea ChangedCells(const DrawnText& before, const DrawnText& after, int height, int overhang,
                       const TextAdvance& advance)
{
    const auto [front, end] = Shared(before.text, after.text);
    const int afterEnd = static_cast<int>(after.text.size()) - end;
    const int beforeEnd = static_cast<int>(before.text.size()) - end;
    const int width = Advance(after.text, static_cast<int>(after.text.size()), advance);
    // Equal widths keep a centred text's left edge where it was, and equal advances up to the
    // shared end keep that end in place. Otherwise glyphs outside the changed part move too.
    if (width != Advance(before.text, static_cast<int>(before.text.size()), advance) ||
        Advance(after.text, afterEnd, advance) != Advance(before.text, beforeEnd, advance))
        return WholeLine(after);
    const int64_t left = TextLeft(after, width);
    // From "12:34" to "12:35", with digits 7 wide, a colon 4 wide and an overhang of 4, front is 4
    // and afterEnd 5: the area runs from left + 21 to left + 36.
    const int64_t from = left + Advance(after.text, front, advance) - overhang;
    const int64_t to = left + Advance(after.text, afterEnd, advance) + overhang;
    const int64_t top = TextTop(after, height) - INK_BEYOND_BOX;
    const int64_t bottom = TextTop(after, height) + height + INK_BEYOND_BOX;
    // Clamping to the clip also brings the 64-bit positions into int range. A change wholly
    // outside the clip comes out empty, and ChangedAreas drops it.
    return {static_cast<int>(std::clamp<int64_t>(from, after.clipLeft, after.clipRight)),
            static_cast<int>(std::clamp<int64_t>(top, after.clipTop, after.clipBottom)),
            static_cast<int>(std::clamp<int64_t>(to, after.clipLeft, after.clipRight)),
            static_cast<int>(std::clamp<int64_t>(bottom, after.clipTop, after.clipBottom))};
}

} // namespace

int64_t TextLeft(const DrawnText& drawn, int advance)
{
    // A centred text wider than its rectangle starts to the left of it: w 20 and advance 32 give x
    // - 6.
    return (drawn.flags & DT_CENTER) ? drawn.x + (drawn.w - advance) / 2 : drawn.x;
}

int64_t TextTop(const DrawnText& drawn, int height)
{
    return (drawn.flags & DT_VCENTER) ? drawn.y + (drawn.h - height) / 2 : drawn.y;
}

std::optional<std::vector<PaintArea>> ChangedAreas(const std::vector<DrawnText>& before,
                                                   const std::vector<DrawnText>& after, int height, int overhang,
                                                   const TextAdvance& advance)
{
    if (before.size() != after.size())
        return std::nullopt;
    std::vector<PaintArea> areas;
    for (size_t i = 0; i < after.size(); ++i) {
        // Texts are paired by their order in the paint, and one mismatch discards the areas
        // gathered so far.
        if (!SamePlace(before[i], after[i]))
            return std::nullopt;
        if (before[i].text == after[i].text)
            continue;
        const PaintArea area = ChangedCells(before[i], after[i], height, overhang, advance);
        if (area.right > area.left && area.bottom > area.top)
            areas.push_back(area);
    }
    // An empty list means that no pixel needs painting, unlike nullopt.
    return areas;
}

std::pair<int, int> GlyphsReaching(const std::string& text, int64_t left, int areaLeft, int areaRight, int overhang,
                                   const TextAdvance& advance)
{
    const int length = static_cast<int>(text.size());
    int first = length, last = 0;
    int64_t x = left;
    for (int at = 0; at < length;) {
        int next = at + 1;
        while (next < length && ContinuationByte(text[next]))
            ++next;
        const int64_t end = x + advance(text.data() + at, next - at);
        // With one-byte characters 7 wide, left 0, overhang 2 and the area [21, 28), the glyphs at
        // 14, 21 and 28 pass, giving bytes [2, 5).
        if (x - overhang < areaRight && end + overhang > areaLeft) {
            first = std::min(first, at);
            last = next;
        }
        x = end;
        at = next;
    }
    // When no glyph reaches the area, or the text is empty, first is still length and last 0,
    // which becomes the empty range.
    return first < last ? std::pair{first, last} : std::pair{0, 0};
}
