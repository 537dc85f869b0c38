// SPDX-License-Identifier: MIT
// ADVANCESAVER: the countdown, its guards and the foreground test, as
// sequences of ticks.
#include "input_hook.h"
#include "saver_fixture.h"
#include "tessmir.h"

namespace {

// The saver is installed but not yet adjusted, so each test chooses its own delay and flags. Time
// passes only through Ticks, and activity comes only through the hook, as Key or MoveTo.
class Countdown : public SaverTest {
protected:
    Countdown() { INSTALLSAVER(); }

    // The result of each of n ticks, as a string of 0s and 1s.
    std::string Ticks(int n)
    {
        std::string results;
        // The digit is made from the returned number, so a result other than 0 or 1 gives another
        // character and fails the comparison.
        for (int i = 0; i < n; ++i)
            results += static_cast<char>('0' + ADVANCESAVER());
        return results;
    }

    void Key()
    {
        QMSG key = Message(WM_CHAR);
        SaverInputHook(0, &key, 1);
    }
    void MoveTo(int16_t x, int16_t y)
    {
        QMSG move = PointerAt(x, y);
        SaverInputHook(0, &move, 1);
    }
};

// A fresh area has the saver disabled, a countdown of -1 and a reload value of 32767.
TEST_F(Countdown, BeforeAnyAdjustTicksChangeNothingAndActivityLoadsTheStoredReload)
{
    EXPECT_EQ(Ticks(5), "00000");
    EXPECT_EQ(Data().countdown, -1);

    Key();
    // Activity copies the reload value even while the saver is disabled; the three ticks after it
    // then take nothing off.
    EXPECT_EQ(Data().countdown, 32767);
    EXPECT_EQ(Ticks(3), "000");
    EXPECT_EQ(Data().countdown, 32767);
}

struct DelayCase {
    // Signed, although ADJUSTSAVER takes an unsigned value: -1 is passed as 65535 and is stored as
    // -1 again.
    int16_t delay;
    int ticks;
    const char* results; // one character per tick
    int16_t countdownAfter;
};

class CountdownDelays : public Countdown, public ::testing::WithParamInterface<DelayCase> {};

// A delay of 3 counts 2, 1, 0 and blanks on the third tick; later ticks keep returning 1 and the
// countdown rests at 0. Delays 0 and 1 both blank on the first tick. A negative delay is never
// counted down, so it never blanks.
TEST_P(CountdownDelays, BlanksOnTheTickTheDelayRunsOut)
{
    const DelayCase& row = GetParam();
    ADJUSTSAVER(1, static_cast<uint16_t>(row.delay), 0, 0, 0, 0);
    EXPECT_EQ(Ticks(row.ticks), row.results);
    EXPECT_EQ(Data().countdown, row.countdownAfter);
}

std::string Blanks(int zeros, int ones) { return std::string(zeros, '0') + std::string(ones, '1'); }

// delay  ticks  results                  countdown after
const DelayCase delayCases[] = {
    {3, 2, "00", 1},
    {3, 5, "00111", 0},
    {1, 2, "11", 0},
    {0, 1, "1", 0},
    {2, 3, "011", 0},
    {-1, 40, "0000000000000000000000000000000000000000", -1},
    {-300, 3, "000", -300},
};
INSTANTIATE_TEST_SUITE_P(Rows, CountdownDelays, ::testing::ValuesIn(delayCases));

TEST_F(Countdown, ADelayOf300BlanksOnThe300thTick)
{
    ADJUSTSAVER(1, 300, 0, 0, 0, 0);
    EXPECT_EQ(Ticks(300), Blanks(299, 1));
}

TEST_F(Countdown, DisabledSaverStandsStill)
{
    ADJUSTSAVER(0, 2, 0, 0, 0, 0);
    EXPECT_EQ(Ticks(5), "00000");
    EXPECT_EQ(Data().countdown, 2);
}

// The corner stops the counting, but the result still tells whether the screen is dark, so it is 1
// once screenBlanked is set.
TEST_F(Countdown, TicksInTheHoldCornerDoNothingWhateverElseHolds)
{
    ADJUSTSAVER(1, 2, 0, 0, 0, 0);
    MoveTo(639, 0);
    EXPECT_EQ(Ticks(10), "0000000000");
    EXPECT_EQ(Data().countdown, 2);

    Data().screenBlanked = 1;
    Data().countdown = 0;
    EXPECT_EQ(Ticks(2), "11");
    EXPECT_EQ(Data().countdown, 0);
}

TEST_F(Countdown, ActivityRestartsTheCountdownFromTheDelay)
{
    ADJUSTSAVER(1, 3, 0, 0, 0, 0);
    EXPECT_EQ(Ticks(2), "00");
    // Two ticks have brought the countdown from 3 to 1. Without the reload the next tick would
    // blank, instead of the third one.
    MoveTo(100, 100);
    EXPECT_EQ(Ticks(3), "001");
    Key();
    EXPECT_EQ(Data().screenBlanked, 0);
    EXPECT_EQ(Ticks(3), "001");
}

struct ForegroundCase {
    BYTE sgCurrent;
    BYTE sgMax;
    USHORT majorVersion;
    uint16_t blanks;
};

class ForegroundTest : public Countdown, public ::testing::WithParamInterface<ForegroundCase> {
protected:
    // The Countdown constructor has already installed with the default host. Installing again is
    // needed because the version is captured at that moment, and the major version sits in the
    // high byte.
    ForegroundTest()
    {
        Host().infoSeg.sgCurrent = GetParam().sgCurrent;
        Host().infoSeg.sgMax = GetParam().sgMax;
        Host().version = static_cast<USHORT>(GetParam().majorVersion << 8);
        INSTALLSAVER();
    }
};

// The run-out countdown blanks if sgCurrent is 1. With major version 10 it also blanks if
// sgCurrent is at least sgMax, as in 4 of 4 or 5 of 4; with version 20 those rows do not blank.
TEST_P(ForegroundTest, DecidesWhetherTheRunOutCountdownBlanks)
{
    ADJUSTSAVER(1, 1, 0, 0, 0, 0);
    EXPECT_EQ(ADVANCESAVER(), GetParam().blanks);
}

// sgCurrent  sgMax  version  blanks
const ForegroundCase foregroundCases[] = {
    {1, 4, 20, 1}, {1, 4, 10, 1}, {4, 4, 10, 1}, {5, 4, 10, 1}, {5, 4, 20, 0}, {2, 4, 10, 0}, {4, 4, 20, 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, ForegroundTest, ::testing::ValuesIn(foregroundCases));

TEST_F(Countdown, AFailedForegroundTestKeepsZeroAndTriesAgainOnEveryTick)
{
    Host().infoSeg.sgCurrent = 2;
    ADJUSTSAVER(1, 2, 0, 0, 0, 0);
    // The second tick reaches 0 but the foreground test fails. The countdown stays at 0 and does
    // not go negative, which would stop the saver, so the sixth tick can blank.
    EXPECT_EQ(Ticks(5), "00000");
    EXPECT_EQ(Data().countdown, 0);

    Host().infoSeg.sgCurrent = 1;
    EXPECT_EQ(Ticks(1), "1");
}

TEST_F(Countdown, AdjustWhileDarkLeavesItDarkAndTheNextActivityRestoresTheFlagsThenSet)
{
    ADJUSTSAVER(1, 1, 0, 1, 0, 0);
    EXPECT_EQ(Ticks(1), "1");
    ADJUSTSAVER(1, 10, 0, 0, 1, 0);
    // While the screen is dark the ticks return 1 and leave the new countdown of 10 untouched.
    EXPECT_EQ(Ticks(3), "111");
    EXPECT_EQ(Data().countdown, 10);

    Key();

    EXPECT_EQ(Data().screenBlanked, 0);
    // The VGA blank, then only the EGA restore: the VGA flag was cleared.
    EXPECT_THAT(Ports().Requests(), ::testing::ElementsAre("3C7-3C9", "3BA-3DA"));
    // The key reloaded 10, so nine ticks leave 1 and the screen stays lit.
    EXPECT_EQ(Ticks(9), Blanks(9, 0));
}

} // namespace
