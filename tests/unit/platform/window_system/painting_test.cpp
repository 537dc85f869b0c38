// SPDX-License-Identifier: MIT
// Drawing outside its window's paint draws nothing and names the window, so
// that the caller asks for the repaint; nothing is named for a space that is
// not open or a call without a rectangle.
#include <gtest/gtest.h>

#include "painting.h"

namespace {

constexpr HWND window = 0x80000003u;
const RECTL anywhere = {0, 0, 100, 20};

TEST(PaintingOutsideAPaint, DrawsNothingAndNamesTheWindowToRepaint)
{
    const HPS hps = OpenPresentationSpace(window);
    HWND unpainted = 0;
    EXPECT_EQ(DrawTextIn(hps, -1, "clock", &anywhere, 0, 0, 0, &unpainted), 0);
    EXPECT_EQ(unpainted, window);
    EXPECT_TRUE(ClosePresentationSpace(hps));
}

TEST(PaintingOutsideAPaint, NamesNothingForAClosedSpaceOrAMissingRectangle)
{
    const HPS hps = OpenPresentationSpace(window);
    HWND unpainted = 7;
    EXPECT_EQ(DrawTextIn(hps, -1, "clock", nullptr, 0, 0, 0, &unpainted), 0);
    EXPECT_EQ(unpainted, 0u);
    ASSERT_TRUE(ClosePresentationSpace(hps));
    unpainted = 7;
    EXPECT_EQ(DrawTextIn(hps, -1, "clock", &anywhere, 0, 0, 0, &unpainted), 0);
    EXPECT_EQ(unpainted, 0u);
    EXPECT_FALSE(ClosePresentationSpace(hps));
}

}
