// SPDX-License-Identifier: MIT
// What the input listener makes of the X server's raw events: the message
// kind for every key and button, and pointer positions turned into the
// bottom-left frame the hot corners assume.
// gtest before Xlib: Xlib defines macros such as None and Bool.
#include <gtest/gtest.h>

#include <X11/extensions/XInput2.h>

#include "input_messages.h"

namespace {

struct RawCase {
    int evtype;
    int detail;
    USHORT msg;
};

class RawEvents : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawEvents, BecomeTheirInputMessage)
{
    QMSG qmsg;
    ASSERT_TRUE(KeyOrButtonMessage(GetParam().evtype, GetParam().detail, 1234, &qmsg));
    EXPECT_EQ(qmsg.msg, GetParam().msg);
    EXPECT_EQ(qmsg.time, 1234u);
}

// raw event               detail  message
const RawCase rawCases[] = {
    {XI_RawKeyPress, 38, WM_CHAR},           {XI_RawKeyRelease, 38, WM_CHAR},
    {XI_RawButtonPress, 1, WM_BUTTON1DOWN},  {XI_RawButtonRelease, 1, WM_BUTTON1UP},
    {XI_RawButtonPress, 3, WM_BUTTON2DOWN},  {XI_RawButtonRelease, 3, WM_BUTTON2UP},
    {XI_RawButtonPress, 2, WM_BUTTON3DOWN},  {XI_RawButtonRelease, 2, WM_BUTTON3UP},
    {XI_RawButtonPress, 4, WM_BUTTON3DOWN},  {XI_RawButtonRelease, 5, WM_BUTTON3UP},
    {XI_RawButtonPress, 7, WM_BUTTON3DOWN},  {XI_RawButtonPress, 9, WM_BUTTON3DOWN},
};
INSTANTIATE_TEST_SUITE_P(Rows, RawEvents, ::testing::ValuesIn(rawCases));

TEST(RawKeys, CarryTheScanCodeAndMarkTheRelease)
{
    QMSG press, release;
    KeyOrButtonMessage(XI_RawKeyPress, 38, 0, &press);
    KeyOrButtonMessage(XI_RawKeyRelease, 38, 0, &release);

    EXPECT_EQ(SHORT1FROMMP(press.mp1), KC_SCANCODE);
    EXPECT_EQ(SHORT1FROMMP(release.mp1), KC_SCANCODE | KC_KEYUP);
    EXPECT_EQ(press.mp1 >> 24, 30u); // the A key: keycode 38, scan code 30
    EXPECT_EQ((press.mp1 >> 16) & 0xFF, 1u);
}

TEST(RawEvents, OtherEventsAreNoInputMessage)
{
    QMSG qmsg;
    EXPECT_FALSE(KeyOrButtonMessage(XI_RawMotion, 0, 0, &qmsg));
    EXPECT_FALSE(KeyOrButtonMessage(XI_RawTouchBegin, 1, 0, &qmsg));
    EXPECT_FALSE(KeyOrButtonMessage(XI_Motion, 1, 0, &qmsg));
}

struct PointerCase {
    int rootX, rootY;
    int16_t x, y;
};

class PointerPositions : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerPositions, AreMeasuredFromTheBottomLeft)
{
    QMSG qmsg = PointerMessage(GetParam().rootX, GetParam().rootY, 768, 99);
    EXPECT_EQ(qmsg.msg, WM_MOUSEMOVE);
    EXPECT_EQ(static_cast<int16_t>(SHORT1FROMMP(qmsg.mp1)), GetParam().x);
    EXPECT_EQ(static_cast<int16_t>(SHORT2FROMMP(qmsg.mp1)), GetParam().y);
    EXPECT_EQ(qmsg.ptl.x, GetParam().x);
    EXPECT_EQ(qmsg.ptl.y, GetParam().y);
}

// root x, y on 1024 x 768    x, y
const PointerCase pointerCases[] = {
    {0, 0, 0, 767},       // top left
    {1023, 0, 1023, 767}, // top right: the blank corner
    {1023, 767, 1023, 0}, // bottom right: the hold corner
    {0, 767, 0, 0},
    {512, 384, 512, 383},
};
INSTANTIATE_TEST_SUITE_P(Rows, PointerPositions, ::testing::ValuesIn(pointerCases));

} // namespace
