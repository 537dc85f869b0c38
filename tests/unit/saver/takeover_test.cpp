// SPDX-License-Identifier: MIT
// The takeover of a refused hook against the recording host: the library
// hands the platform its two routines, and they carry on from the area the
// ended holder left, lit or dark.
#include "blank_dispatch.h"
#include "saver_fixture.h"
#include "takeover.h"
#include "tessmir.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const char* const BLANK_VGA = "3C7-3C9";
const char* const RESTORE_VGA = "3C8-3C9";

// A copy refused the hook, beside a holder that gave the saver a 5-second
// delay on the VGA adapter.
class Takeover : public SaverTest {
protected:
    Takeover()
    {
        FollowHookTakeover();
        ADJUSTSAVER(1, 5, 0, 1, 0, 0);
        Host().setHookResult = FALSE;
        INSTALLSAVER();
    }

    // The platform's ticks after the takeover: screenBlanked after each.
    std::string Ticks(int n)
    {
        std::string blanked;
        for (int i = 0; i < n; ++i) {
            Host().takeoverTick();
            blanked += static_cast<char>('0' + Data().screenBlanked);
        }
        return blanked;
    }
};

TEST_F(Takeover, TheLibraryAsksForItWhenLoadedAndTheRefusedInstallStillReturnsNothing)
{
    EXPECT_EQ(Host().journal.front(), "TakeOverRefusedHook");
    ASSERT_NE(Host().takeoverTaken, nullptr);
    ASSERT_NE(Host().takeoverTick, nullptr);
    EXPECT_EQ(Data().hookInstalled, 0);
}

TEST_F(Takeover, ALitScreenKeepsTheHoldersCountdownAndBlanksWhenItRunsOut)
{
    Data().countdown = 2; // where the holder's last tick left it

    Host().takeoverTaken();
    EXPECT_EQ(Data().countdown, 2);
    EXPECT_THAT(Ports().Requests(), IsEmpty());

    EXPECT_EQ(Ticks(3), "011");
    EXPECT_THAT(Ports().Requests(), ElementsAre(BLANK_VGA));
}

TEST_F(Takeover, AScreenLeftDarkIsLitAndCountsTheWholeDelayAgain)
{
    Data().countdown = 0;
    BlankScreen(); // the holder's blank, before it ended

    Host().takeoverTaken();
    EXPECT_EQ(Data().screenBlanked, 0);
    EXPECT_EQ(Data().countdown, 5);
    EXPECT_THAT(Ports().Requests(), ElementsAre(BLANK_VGA, RESTORE_VGA));

    EXPECT_EQ(Ticks(5), "00001");
}

} // namespace
