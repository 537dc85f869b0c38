// SPDX-License-Identifier: MIT
// Frame and client rectangles, and the change between X's top-left origin and
// the program's lower-left one.
#include <gtest/gtest.h>

#include "window_geometry.h"

namespace {

// Takes the edges in the order of a RECTL initialiser: left, bottom, right, top. Comparing them
// one by one lets a failure name the edge.
void ExpectRect(const RECTL& r, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop)
{
    EXPECT_EQ(r.xLeft, xLeft);
    EXPECT_EQ(r.yBottom, yBottom);
    EXPECT_EQ(r.xRight, xRight);
    EXPECT_EQ(r.yTop, yTop);
}

TEST(WindowGeometryTest, TheFrameAddsItsBorderOnEverySide)
{
    // Outward means smaller left and bottom but larger right and top, since y grows upward.
    ExpectRect(ClientToFrame({852, 720, 1016, 760}), 852 - FRAME_BORDER, 720 - FRAME_BORDER, 1016 + FRAME_BORDER,
               760 + FRAME_BORDER);
    ExpectRect(FrameToClient({849, 717, 1019, 763}), 849 + FRAME_BORDER, 717 + FRAME_BORDER, 1019 - FRAME_BORDER,
               763 - FRAME_BORDER);
}

TEST(WindowGeometryTest, FrameAndClientConversionsUndoEachOther)
{
    // An empty rectangle, one with negative edges and one whose right and top lie below its left
    // and bottom: the conversions must shift edges without sorting or clamping them.
    const RECTL rects[] = {{0, 0, 0, 0}, {-50, -20, 10, 5}, {100, 200, 90, 150}, {30000, 30000, 32767, 32767}};
    for (const RECTL& r : rects) {
        const RECTL back = FrameToClient(ClientToFrame(r));
        ExpectRect(back, r.xLeft, r.yBottom, r.xRight, r.yTop);
    }
}

TEST(WindowGeometryTest, ConversionsAtTheEdgesOf32BitsWrapInsteadOfOverflowing)
{
    // Moving these edges outward leaves the 32-bit range, so the frame's own values are wrapped
    // ones; only the way back is checked.
    const RECTL frame = ClientToFrame({-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647});
    ExpectRect(FrameToClient(frame), -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647);
}

// The flip is origin-neutral: 768 - 5 - 46 = 717, and 768 - 717 - 46 = 5 again. An edge above the
// top works too: 768 + 10 - 46 = 732.
TEST(WindowGeometryTest, EdgesFlipBetweenTopAndBottomOrigins)
{
    // A 46-pixel-high window 5 pixels below the top of a 768-pixel screen.
    EXPECT_EQ(FlipEdgeY(5, 46, 768), 717);
    EXPECT_EQ(FlipEdgeY(717, 46, 768), 5);
    EXPECT_EQ(FlipEdgeY(0, 768, 768), 0);
    EXPECT_EQ(FlipEdgeY(-10, 46, 768), 732);
}

// A row is a pixel, not an edge, so the last one is height - 1: row 0 of 40 becomes 39.
TEST(WindowGeometryTest, PixelRowsFlipWithinTheirWindow)
{
    EXPECT_EQ(FlipRowY(0, 40), 39);
    EXPECT_EQ(FlipRowY(39, 40), 0);
    EXPECT_EQ(FlipRowY(767, 768), 0);
}

// x goes into the low half and y into the high one. -3 is stored as 0xFFFD, so a reader must cast
// the half to SHORT to get the sign back.
TEST(WindowGeometryTest, PointerPositionsPackAsTwoSigned16BitHalves)
{
    EXPECT_EQ(PointerParam(10, 20), 10u | (20u << 16));
    const MPARAM outside = PointerParam(-3, -1);
    EXPECT_EQ(static_cast<SHORT>(SHORT1FROMMP(outside)), -3);
    EXPECT_EQ(static_cast<SHORT>(SHORT2FROMMP(outside)), -1);
}

}
