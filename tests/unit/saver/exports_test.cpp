// SPDX-License-Identifier: MIT
// INSTALLSAVER, ADJUSTSAVER and REMOVESAVER against the recording host: what
// they ask of the platform, in which order, and what they leave in the area.
#include "input_hook.h"
#include "saver_fixture.h"
#include "tessmir.h"

using ::testing::ElementsAre;

using Exports = SaverTest;

// The journal fixes the order of the platform calls as well as their arguments. The 7 in the hook
// call is the module handle that the lookup gave, and it is kept in saverModule for the release.
TEST_F(Exports, InstallRegistersTheHookOnTheSystemQueueAndCapturesTheSystem)
{
    // The major version is the high byte, so osMajorVersion must become 20 and not 10.
    Host().version = (20 << 8) | 10;
    Host().screenCx = 1024;
    Host().screenCy = 768;

    EXPECT_EQ(INSTALLSAVER(), 1);

    EXPECT_THAT(Host().journal, ElementsAre("DosGetModHandle TESSMIR", "WinSetHook 0 0 HK_INPUT 7", "DosGetInfoSeg",
                                            "DosGetVersion", "WinQuerySysValue 1 SV_CXSCREEN", "WinQuerySysValue 1 SV_CYSCREEN"));
    EXPECT_EQ(Host().hookSet, &SaverInputHook);
    EXPECT_EQ(Data().saverModule, 7);
    EXPECT_EQ(Data().hookInstalled, 1);
    EXPECT_EQ(Data().osMajorVersion, 20);
    EXPECT_EQ(Data().screenCx, 1024);
    EXPECT_EQ(Data().screenCy, 768);
}

// Installing again while a saver is running must not disturb it, so countdown, dark state, corner
// and pointer position keep the values set here.
TEST_F(Exports, InstallResetsNothingButTheHookResult)
{
    Data().countdown = 12;
    Data().screenBlanked = 1;
    Data().cornerHold = 1;
    Data().lastPointerX = 5;

    INSTALLSAVER();

    EXPECT_EQ(Data().countdown, 12);
    EXPECT_EQ(Data().screenBlanked, 1);
    EXPECT_EQ(Data().cornerHold, 1);
    EXPECT_EQ(Data().lastPointerX, 5);
}

TEST_F(Exports, InstallWhoseModuleLookupFailsCapturesNothing)
{
    // A result other than 0 means that the lookup failed. Install then stops before the hook call,
    // clears hookInstalled and leaves the old size and version as they were.
    Host().modHandleResult = 2;
    Data().hookInstalled = 1;
    Data().screenCx = 320;
    Data().osMajorVersion = 99;

    EXPECT_EQ(INSTALLSAVER(), 0);

    EXPECT_THAT(Host().journal, ElementsAre("DosGetModHandle TESSMIR"));
    EXPECT_EQ(Data().hookInstalled, 0);
    EXPECT_EQ(Data().screenCx, 320);
    EXPECT_EQ(Data().osMajorVersion, 99);
}

// Refusal of the hook decides only the result and hookInstalled; the size and version are still
// captured.
TEST_F(Exports, InstallWhoseHookIsRefusedStillCapturesTheSystemAndRemoveReleasesNothing)
{
    Host().setHookResult = FALSE;

    EXPECT_EQ(INSTALLSAVER(), 0);
    EXPECT_EQ(Data().screenCx, 640);
    EXPECT_EQ(Data().screenCy, 480);
    EXPECT_EQ(Data().osMajorVersion, 10);

    // Empties the journal of the install calls, so that whatever it holds afterwards comes from
    // REMOVESAVER. With hookInstalled at 0 that must be nothing.
    Host().journal.clear();
    EXPECT_EQ(REMOVESAVER(), 0);
    EXPECT_TRUE(Host().journal.empty());
}

TEST_F(Exports, RemoveReleasesWithTheSameValuesEveryTimeAndLeavesTheScreenDark)
{
    INSTALLSAVER();
    Data().screenBlanked = 1;
    Host().journal.clear();

    EXPECT_EQ(REMOVESAVER(), 1);
    // hookInstalled stays 1 after a removal, so a second call releases again with the same
    // arguments and also returns 1.
    EXPECT_EQ(REMOVESAVER(), 1);

    EXPECT_THAT(Host().journal, ElementsAre("WinReleaseHook 0 0 HK_INPUT 7", "WinReleaseHook 0 0 HK_INPUT 7"));
    EXPECT_EQ(Data().hookInstalled, 1);
    EXPECT_EQ(Data().screenBlanked, 1);
}

TEST_F(Exports, AdjustStoresTheSettingsAndRestartsTheCountdownWithoutRangeChecks)
{
    Data().screenBlanked = 1;
    Data().cornerHold = 1;

    // 65535 does not fit a signed 16-bit value and is stored as -1, which the ticks never count
    // down. The flag value 3 is kept as it is and not reduced to 1.
    EXPECT_EQ(ADJUSTSAVER(1, 65535, 1, 0, 3, 0), 1);

    EXPECT_EQ(Data().saverEnabled, 1);
    EXPECT_EQ(Data().countdown, -1);
    EXPECT_EQ(Data().countdownReload, -1);
    EXPECT_EQ(Data().blank8514, 1);
    EXPECT_EQ(Data().blankVGA, 0);
    EXPECT_EQ(Data().blankEGA, 3);
    EXPECT_EQ(Data().blankMono, 0);
    EXPECT_EQ(Data().screenBlanked, 1);
    EXPECT_EQ(Data().cornerHold, 1);
    // Settings take effect at the next blank or restore; storing them touches no port, even with
    // the screen dark.
    EXPECT_TRUE(Ports().Requests().empty());
}
