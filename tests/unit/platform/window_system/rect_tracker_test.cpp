// SPDX-License-Identifier: MIT
// The rules of a tracked move, one scenario a row: keyboard steps, pointer
// drags, the boundary, the fixed size, and how a move ends.
#include <vector>

#include <gtest/gtest.h>

#include "rect_tracker.h"

namespace {

// The program's move of a 170 x 46 window on a 1024 x 768 screen.
TRACKINFO Move(RECTL start)
{
    // Value-initialisation zeroes whatever the lines below don't set.
    TRACKINFO info{};
    info.cxBorder = info.cyBorder = 1;
    info.cxGrid = info.cyGrid = 1;
    info.cxKeyboard = info.cyKeyboard = 8;
    info.rclTrack = start;
    info.rclBoundary = {0, 0, 1024, 768};
    // Minimum and maximum are both the starting size, so holding the size within them can't change
    // it: {400, 300, 570, 346} gives 170 x 46. The height is yTop - yBottom because y grows upward
    // here.
    info.ptlMinTrackSize = info.ptlMaxTrackSize = {start.xRight - start.xLeft, start.yTop - start.yBottom};
    // TF_ALLINBOUNDARY is what ties the rectangle to rclBoundary; tests that need free movement
    // overwrite fs without it.
    info.fs = TF_MOVE | TF_STANDARD | TF_ALLINBOUNDARY;
    return info;
}

// Far enough from all four screen edges that single steps of 8 pixels are never cut short.
const RECTL middle = {400, 300, 570, 346};

// One step of a scenario. A nonzero key wins and the pointer is then ignored, so 0 can't be tested
// as a key.
struct Input {
    USHORT key;    // 0: a pointer position instead
    POINTL pointer;
};

// The inputs go to one tracker in order, and only the rectangle after the last of them is
// compared.
struct TrackCase {
    const char* name;
    RECTL start;
    std::vector<Input> inputs;
    RECTL expected;
};

// K and P keep the table short: K leaves the pointer at (0, 0), P sets key to 0 so that the loop
// takes the pointer branch.
Input K(USHORT key) { return {key, {0, 0}}; }
Input P(LONG x, LONG y) { return {0, {x, y}}; }

// The drag begins with the pointer at (500, 320).
const TrackCase cases[] = {
    {"no input keeps the rectangle", middle, {}, middle},
    {"Left steps 8 pixels left", middle, {K(VK_LEFT)}, {392, 300, 562, 346}},
    {"Right steps 8 pixels right", middle, {K(VK_RIGHT)}, {408, 300, 578, 346}},
    {"Up steps 8 pixels up", middle, {K(VK_UP)}, {400, 308, 570, 354}},
    {"Down steps 8 pixels down", middle, {K(VK_DOWN)}, {400, 292, 570, 338}},
    {"steps add up", middle, {K(VK_LEFT), K(VK_LEFT), K(VK_UP)}, {384, 308, 554, 354}},
    {"other keys do nothing", middle, {K(VK_F10), K(VK_SPACE), K(VK_HOME)}, middle},
    {"the pointer drags by its offset", middle, {P(540, 290)}, {440, 270, 610, 316}},
    {"a drag follows the latest pointer position", middle, {P(540, 290), P(490, 330)}, {390, 310, 560, 356}},
    {"the left edge stops at the screen", {4, 300, 174, 346}, {K(VK_LEFT)}, {0, 300, 170, 346}},
    {"the right edge stops at the screen", {850, 300, 1020, 346}, {K(VK_RIGHT)}, {854, 300, 1024, 346}},
    {"the top edge stops at the screen", {400, 720, 570, 766}, {K(VK_UP)}, {400, 722, 570, 768}},
    {"the bottom edge stops at the screen", {400, 3, 570, 49}, {K(VK_DOWN)}, {400, 0, 570, 46}},
    {"a drag far off the screen ends in its corner", middle, {P(-5000, 9000)}, {0, 722, 170, 768}},
    {"a drag back from beyond the edge waits for the pointer", middle,
     {P(-5000, 320), P(-4990, 320)}, {0, 300, 170, 346}},
    {"a key after a drag beyond the edge steps from the edge", middle, {P(-5000, 320), K(VK_RIGHT)}, {8, 300, 178, 346}},
    {"a rectangle off the screen is brought inside at once", {-60, -30, 110, 16}, {}, {0, 0, 170, 46}},
};

TEST(RectTrackerTest, KeysAndPointerMoveTheRectangleInsideTheScreen)
{
    for (const TrackCase& c : cases) {
        // Drags are measured from (500, 320) and the starting rectangle, not from the previous
        // position. P(540, 290) is an offset of +40, -30, so {400, 300, 570, 346} becomes {440,
        // 270, 610, 316}. That is also why P(-4990, 320) after P(-5000, 320) still gives a left
        // edge of 0: 400 - 5490 lies far beyond the edge.
        RectTracker tracker(Move(c.start), {500, 320});
        for (const Input& input : c.inputs) {
            // Each key in the table, including those that move nothing, must report that the move
            // goes on; a pointer position reports nothing that is checked.
            if (input.key)
                EXPECT_EQ(tracker.Key(input.key), TrackOutcome::Tracking) << c.name;
            else
                tracker.PointerAt(input.pointer);
        }
        // With no inputs this is the constructor's own result, which is how the row starting at
        // {-60, -30, 110, 16} shows that the boundary is applied before any key or drag.
        const RECTL& r = tracker.Rect();
        EXPECT_EQ(r.xLeft, c.expected.xLeft) << c.name;
        EXPECT_EQ(r.yBottom, c.expected.yBottom) << c.name;
        EXPECT_EQ(r.xRight, c.expected.xRight) << c.name;
        EXPECT_EQ(r.yTop, c.expected.yTop) << c.name;
    }
}

TEST(RectTrackerTest, EnterCompletesAndEscCancels)
{
    // One tracker answers all three keys, so an ending key must give its own outcome even after an
    // earlier one has already completed the move.
    RectTracker tracker(Move(middle), {0, 0});
    EXPECT_EQ(tracker.Key(VK_NEWLINE), TrackOutcome::Completed);
    EXPECT_EQ(tracker.Key(VK_ENTER), TrackOutcome::Completed);
    EXPECT_EQ(tracker.Key(VK_ESC), TrackOutcome::Cancelled);
}

TEST(RectTrackerTest, ARectangleLargerThanTheBoundaryKeepsItsLeftAndTopEdgesInside)
{
    // At 1600 x 1100 the rectangle can't fit into 1024 x 768, and the size limits forbid shrinking
    // it. The left edge goes to 0 and the top to 768, leaving the right edge at 1600 and the
    // bottom at -332.
    TRACKINFO info = Move({-100, -100, 1500, 1000});
    RectTracker tracker(info, {0, 0});
    // The step of 8 to the right must be undone by the boundary, or the left edge would be 8.
    tracker.Key(VK_RIGHT);
    const RECTL& r = tracker.Rect();
    EXPECT_EQ(r.xLeft, 0);
    EXPECT_EQ(r.yTop, 768);
    EXPECT_EQ(r.xRight - r.xLeft, 1600);
    EXPECT_EQ(r.yTop - r.yBottom, 1100);
}

TEST(RectTrackerTest, TheSizeStaysWithinTheMinimumAndMaximumTrackSize)
{
    TRACKINFO info = Move(middle);
    // The width of 170 is below the minimum and grows to 200; the height of 46 is above the
    // maximum and shrinks to 40. The left and top edges stay put, so the right edge becomes 600
    // and the bottom 306.
    info.ptlMinTrackSize = {200, 20};
    info.ptlMaxTrackSize = {300, 40};
    RectTracker tracker(info, {0, 0});
    const RECTL& r = tracker.Rect();
    EXPECT_EQ(r.xRight - r.xLeft, 200);
    EXPECT_EQ(r.yTop - r.yBottom, 40);
    EXPECT_EQ(r.xLeft, middle.xLeft);
    EXPECT_EQ(r.yTop, middle.yTop);
}

TEST(RectTrackerTest, WithoutAllInBoundaryTheRectangleMayLeaveTheScreen)
{
    TRACKINFO info = Move({4, 300, 174, 346});
    // Without TF_ALLINBOUNDARY the step isn't clipped: 4 - 8 = -4.
    info.fs = TF_MOVE | TF_STANDARD;
    RectTracker tracker(info, {0, 0});
    tracker.Key(VK_LEFT);
    EXPECT_EQ(tracker.Rect().xLeft, -4);
}

TEST(RectTrackerTest, ExtremeRectanglesNeitherOverflowNorChangeSize)
{
    // The edges lie within a few hundred units of the 32-bit limits, still 170 wide and 46 high,
    // so adding a large drag offset passes the range of LONG.
    TRACKINFO info = Move({2147483000, -2147483000, 2147483170, -2147482954});
    info.fs = TF_MOVE;
    RectTracker tracker(info, {0, 0});
    // The lowest 32-bit value is written as a subtraction because 2147483648 doesn't fit an int
    // literal.
    tracker.PointerAt({2147483647, -2147483647 - 1});
    const RECTL& r = tracker.Rect();
    // Unsigned subtraction wraps modulo 2^32, so the size comes out right even if the two edges
    // ended on opposite sides of the limit.
    EXPECT_EQ(static_cast<uint32_t>(r.xRight) - static_cast<uint32_t>(r.xLeft), 170u);
    EXPECT_EQ(static_cast<uint32_t>(r.yTop) - static_cast<uint32_t>(r.yBottom), 46u);
}

}
