// SPDX-License-Identifier: MIT
// A repaint draws only where a changed character's pixels can be: the cells of
// the characters that turned and the text's box, widened by the glyphs'
// overhang and cut to the line's rectangle; a text whose change moves the rest is its whole line, and
// a paint of other lines or places is painted whole.
#include <gtest/gtest.h>

#include "paint_changes.h"

namespace {

// 10 pixels a character, but '1' is 4 and 'W' is 10 (two bytes in UTF-8 for 'é').
int Advance(const char* text, int length)
{
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += text[i] == '1' ? 4 : (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 ? 0 : 10;
    return width;
}

constexpr int OVERHANG = 3;
constexpr int HEIGHT = 10; // centred in a line 20 high: 5..15

DrawnText Line(std::string text, int top = 0)
{
    return {std::move(text),
            0,
            top,
            200,
            20,
            0,
            top,
            200,
            top + 20,
            CLR_NEUTRAL,
            CLR_BACKGROUND,
            DT_CENTER | DT_VCENTER | DT_ERASERECT};
}

std::optional<std::vector<PaintArea>> Changes(std::vector<DrawnText> before, std::vector<DrawnText> after)
{
    return ChangedAreas(before, after, HEIGHT, OVERHANG, Advance);
}

TEST(PaintChanges, TheSecondsDigitIsItsOwnCellWidenedByTheOverhang)
{
    // "12:00:08" is 74 pixels wide, centred at 63; its last digit stands at 127..137.
    const auto areas = Changes({Line("12:00:08")}, {Line("12:00:09")});
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ((*areas)[0].left, 127 - OVERHANG);
    EXPECT_EQ((*areas)[0].right, 137 + OVERHANG);
    EXPECT_EQ((*areas)[0].top, 5 - INK_BEYOND_BOX);
    EXPECT_EQ((*areas)[0].bottom, 15 + INK_BEYOND_BOX);
}

TEST(PaintChanges, NothingChangedIsNothingToPaintAndOnlyTheChangedLineIsPainted)
{
    const auto same = Changes({Line("a"), Line("b", 20)}, {Line("a"), Line("b", 20)});
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->empty());
    const auto memory = Changes({Line("12:00:08"), Line("900k free", 20)}, {Line("12:00:08"), Line("902k free", 20)});
    ASSERT_TRUE(memory);
    ASSERT_EQ(memory->size(), 1u);
    EXPECT_EQ((*memory)[0].top, 25 - INK_BEYOND_BOX);
}

TEST(PaintChanges, AChangeThatMovesTheRestIsTheWholeLine)
{
    // '0' to '1' narrows the text: centred, every glyph moves.
    for (const auto& [before, after] : {std::pair{"12:00:08", "12:00:11"}, std::pair{"9:59", "10:00"}}) {
        const auto areas = Changes({Line(before)}, {Line(after)});
        ASSERT_TRUE(areas) << after;
        ASSERT_EQ(areas->size(), 1u);
        EXPECT_EQ((*areas)[0].left, 0) << after;
        EXPECT_EQ((*areas)[0].right, 200) << after;
    }
}

TEST(PaintChanges, OtherLinesPlacesOrColoursArePaintedWhole)
{
    DrawnText moved = Line("a");
    moved.y = 5;
    DrawnText coloured = Line("a");
    coloured.foreground = CLR_BACKGROUND;
    EXPECT_FALSE(Changes({Line("a")}, {Line("a"), Line("b", 20)}));
    EXPECT_FALSE(Changes({Line("a")}, {moved}));
    EXPECT_FALSE(Changes({Line("a")}, {coloured}));
}

TEST(PaintChanges, ACellIsCutToTheLineAndAMultiByteCharacterStaysWhole)
{
    DrawnText narrow = Line("x8");
    narrow.clipLeft = 100; // the rectangle reaches past the window's left edge
    DrawnText after = narrow;
    after.text = "x9";
    const auto areas = Changes({narrow}, {after});
    ASSERT_TRUE(areas);
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_EQ((*areas)[0].left, 100);
    const auto accented = Changes({Line("caf\xc3\xa9")}, {Line("caf\xc3\xa8")});
    ASSERT_TRUE(accented);
    ASSERT_EQ(accented->size(), 1u);
    EXPECT_EQ((*accented)[0].left, 80 + 30 - OVERHANG); // "café" is 40 wide from 80: the 'é' at 110
}

TEST(PaintChanges, TheGlyphsReachingAnAreaAreTheCellsItTouchesWithTheOverhang)
{
    // "12:34" from 0: 0..4 '1', 4..14 '2', 14..24 ':', 24..34 '3', 34..44 '4'.
    EXPECT_EQ(GlyphsReaching("12:34", 0, 30, 40, OVERHANG, Advance), (std::pair{3, 5}));
    EXPECT_EQ(GlyphsReaching("12:34", 0, 28, 30, OVERHANG, Advance), (std::pair{3, 4}));
    EXPECT_EQ(GlyphsReaching("12:34", 0, 28, 30, 5, Advance), (std::pair{2, 5}));
    EXPECT_EQ(GlyphsReaching("12:34", 0, 100, 120, OVERHANG, Advance), (std::pair{0, 0}));
}

}
