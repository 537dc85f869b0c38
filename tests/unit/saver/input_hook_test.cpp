// SPDX-License-Identifier: MIT
// SaverInputHook: the decision table for every message kind and for pointer
// positions around the two hot corners of a 640 x 480 screen, and the corner
// sequences.
#include "input_hook.h"
#include "saver_fixture.h"
#include "tessmir.h"

namespace {

class InputHook : public SaverTest {
protected:
    // The delay is 100 but the countdown is put at 5, so a test can tell a reload (100) from a
    // countdown left alone (5).
    InputHook()
    {
        INSTALLSAVER();
        ADJUSTSAVER(1, 100, 0, 0, 0, 0);
        Data().countdown = 5;
    }

    // FALSE lets the message go on to the application. The hook must return it whatever it did
    // itself, so the check is made on every message sent.
    void Send(QMSG qmsg) { EXPECT_EQ(SaverInputHook(0, &qmsg, 1), FALSE); }
    void MoveTo(int16_t x, int16_t y) { Send(PointerAt(x, y)); }
    void Key() { Send(Message(WM_CHAR)); }
    uint16_t Tick() { return ADVANCESAVER(); }
};

struct MessageCase {
    USHORT msg;
    bool activity;
};

class HookMessages : public InputHook, public ::testing::WithParamInterface<MessageCase> {};

// The screen starts dark and the hold corner active, so activity shows as a restored screen and a
// full countdown, while cornerHold must survive either way: only pointer moves change it.
TEST_P(HookMessages, KeysAndButtonsAreActivityAndNothingElseIs)
{
    Data().screenBlanked = 1;
    Data().cornerHold = 1;
    // The parameters are filled with recognisable values to show that the hook hands the message
    // on unchanged.
    QMSG qmsg = Message(GetParam().msg, 0xFFFFFFFF);
    qmsg.mp2 = 0x12345678;
    const QMSG sent = qmsg;

    // The last argument is 0 here and 1 in Send; activity is recognised with both.
    EXPECT_EQ(SaverInputHook(0, &qmsg, 0), FALSE);

    bool activity = GetParam().activity;
    EXPECT_EQ(Data().countdown, activity ? 100 : 5);
    EXPECT_EQ(Data().screenBlanked, activity ? 0 : 1);
    EXPECT_EQ(Data().cornerHold, 1);
    EXPECT_EQ(qmsg.msg, sent.msg);
    EXPECT_EQ(qmsg.mp1, sent.mp1);
    EXPECT_EQ(qmsg.mp2, sent.mp2);
}

// message             activity
const MessageCase messageCases[] = {
    {WM_BUTTON1DOWN, true},    {WM_BUTTON1UP, true},     {WM_BUTTON1DBLCLK, false}, {WM_BUTTON2DOWN, true},
    {WM_BUTTON2UP, true},      {WM_BUTTON2DBLCLK, false}, {WM_BUTTON3DOWN, true},   {WM_BUTTON3UP, true},
    {WM_BUTTON3DBLCLK, false}, {WM_CHAR, true},          {WM_VIOCHAR, true},        {0x006F, false},
    {0x007C, false},           {WM_NULL, false},         {WM_TIMER, false},         {0xFFFF, false},
    {0x0170, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, HookMessages, ::testing::ValuesIn(messageCases));

// Nothing means the remembered position came again, Hold and Blank are the two corners, and
// Activity is any other movement.
enum class Effect { Nothing, Hold, Blank, Activity };

struct PointerCase {
    int16_t x;
    int16_t y;
    Effect effect;
};

class HookPointer : public InputHook, public ::testing::WithParamInterface<PointerCase> {
protected:
    // The hold is on and a position is remembered beforehand, so a row can show that Blank and
    // Activity clear the hold while Nothing keeps it.
    HookPointer()
    {
        Data().lastPointerX = 100;
        Data().lastPointerY = 100;
        Data().cornerHold = 1;
    }
};

// On the 640 x 480 screen a corner needs x of at least 639. There y up to 1 holds and y from 477
// blanks, so 2 and 476 are plain activity. Coordinates are signed: y = -1 still holds, but x = -1
// is left of both corners.
TEST_P(HookPointer, PositionDecidesBetweenHoldBlankAndActivity)
{
    const PointerCase& row = GetParam();
    bool moved = row.effect == Effect::Activity;

    MoveTo(row.x, row.y);

    EXPECT_EQ(Data().cornerHold, row.effect == Effect::Hold || row.effect == Effect::Nothing ? 1 : 0);
    // Only activity updates the remembered position; a corner position leaves it at 100, 100.
    EXPECT_EQ(Data().lastPointerX, moved ? row.x : 100);
    EXPECT_EQ(Data().lastPointerY, moved ? row.y : 100);
    EXPECT_EQ(Data().countdown, moved ? 100 : 5);
    EXPECT_EQ(Data().screenBlanked, row.effect == Effect::Blank ? 1 : 0);
}

//   x     y    effect
const PointerCase pointerCases[] = {
    {639, 0, Effect::Hold},       {639, 1, Effect::Hold},       {639, 2, Effect::Activity},
    {638, 0, Effect::Activity},   {639, 477, Effect::Blank},    {639, 479, Effect::Blank},
    {639, 476, Effect::Activity}, {100, 100, Effect::Nothing},  {100, 101, Effect::Activity},
    {700, 240, Effect::Activity}, {639, -1, Effect::Hold},      {-1, 0, Effect::Activity},
    {-1, 479, Effect::Activity},  {32767, 479, Effect::Blank},  {0, 0, Effect::Activity},
};
INSTANTIATE_TEST_SUITE_P(Rows, HookPointer, ::testing::ValuesIn(pointerCases));

// A fresh area remembers 0, 0, so a first pointer message there equals the remembered position and
// reloads nothing.
TEST_F(InputHook, PointerAtTheOriginBeforeAnyMovementIsNoMovement)
{
    MoveTo(0, 0);
    EXPECT_EQ(Data().countdown, 5);
    EXPECT_EQ(Data().cornerHold, 0);
}

// The corner is a direct request to blank, so neither saverEnabled nor the countdown has a say in
// it.
TEST_F(InputHook, BlankCornerBlanksWhileTheSaverIsDisabledAndLeavesTheCountdown)
{
    ADJUSTSAVER(0, 100, 0, 0, 0, 0);
    Data().countdown = 7;
    MoveTo(639, 479);
    EXPECT_EQ(Data().screenBlanked, 1);
    EXPECT_EQ(Data().countdown, 7);
}

TEST_F(InputHook, RestingInTheBlankCornerBlanksAgainAfterAKey)
{
    MoveTo(200, 200);
    MoveTo(639, 478);
    ASSERT_EQ(Data().screenBlanked, 1);

    Key();
    EXPECT_EQ(Data().screenBlanked, 0);
    EXPECT_EQ(Data().countdown, 100);

    // The same position blanks a second time because the corner was never remembered: the last
    // position is still 200, 200, so this does not pass for a pointer at rest.
    MoveTo(639, 478);
    EXPECT_EQ(Data().screenBlanked, 1);
    EXPECT_EQ(Data().lastPointerX, 200);
}

TEST_F(InputHook, FromTheBlankCornerStraightIntoTheHoldCornerStaysDarkAndHolds)
{
    MoveTo(639, 479);
    // Neither corner counts as activity, so nothing restores the screen on the way.
    MoveTo(639, 0);
    EXPECT_EQ(Data().screenBlanked, 1);
    EXPECT_EQ(Data().cornerHold, 1);

    Key();
    EXPECT_EQ(Data().screenBlanked, 0);
    EXPECT_EQ(Data().countdown, 100);
    EXPECT_EQ(Data().cornerHold, 1);
    // 150 ticks exceed the delay of 100; without the hold the screen would go dark on the
    // hundredth.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(Data().countdown, 100);
}

TEST_F(InputHook, LeavingTheHoldCornerReleasesTheCountdownAndRestoresTheScreen)
{
    MoveTo(639, 1);
    Data().screenBlanked = 1;
    Data().countdown = 3;

    // The same height but away from the right edge: this is activity, so it ends the hold,
    // restores the screen and reloads 100. The following tick then counts to 99.
    MoveTo(320, 1);

    EXPECT_EQ(Data().cornerHold, 0);
    EXPECT_EQ(Data().screenBlanked, 0);
    EXPECT_EQ(Data().countdown, 100);
    EXPECT_EQ(Tick(), 0);
    EXPECT_EQ(Data().countdown, 99);
}

TEST_F(InputHook, ButtonsInTheHoldCornerRestoreButKeepHolding)
{
    MoveTo(639, 0);
    Data().screenBlanked = 1;

    // A button is activity but no movement, so the pointer is still in the corner and the hold
    // must stay.
    Send(Message(WM_BUTTON2DOWN));

    EXPECT_EQ(Data().screenBlanked, 0);
    EXPECT_EQ(Data().countdown, 100);
    EXPECT_EQ(Data().cornerHold, 1);
}

TEST_F(InputHook, RepeatedHoldCornerPositionsKeepHoldingAndARepeatedOuterOneDoesNotClearIt)
{
    MoveTo(300, 300);
    MoveTo(639, 0);
    MoveTo(639, 0);
    EXPECT_EQ(Data().cornerHold, 1);

    // The first move reloaded the countdown to 100; setting 5 makes another reload visible.
    Data().countdown = 5;
    MoveTo(300, 300); // the remembered position: no movement, still holding
    EXPECT_EQ(Data().cornerHold, 1);
    EXPECT_EQ(Data().countdown, 5);
}

} // namespace
