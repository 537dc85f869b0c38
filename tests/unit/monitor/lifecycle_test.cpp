// SPDX-License-Identifier: MIT
// Start-up order, failure branches and teardown order of orvane's entry routine.
#include "lifecycle.h"
#include "program_fixture.h"
#include "program_state.h"
#include "settings.h"
#include "settings_dialog.h"

namespace {

using LifecycleTest = ProgramTest;

// The cast keeps the low byte, as a process exit status does, so a return of -1 or of 255 passes
// alike. The journal is compared whole: one further call of any kind, even a clean-up, fails the
// test.
TEST_F(LifecycleTest, ThreadCreationFailureExits255WithNothingElseCalled)
{
    platform.createThreadResult = 8;
    EXPECT_EQ(static_cast<uint8_t>(OrvaneMain()), 255);
    EXPECT_EQ(platform.Journal(), std::vector<std::string>{"DosCreateThread(65536)"});
}

// The handles in the expected calls tie the steps together: 256 is the anchor block, 512 the
// message queue, 768 the frame window and 769 the client window. Each is released with the handle
// its creation gave.
TEST_F(LifecycleTest, StartsInOrderAndStopsInReverse)
{
    EXPECT_EQ(OrvaneMain(), 0);
    const std::vector<const char*> order = {
        "DosCreateThread",    "PrfQueryProfileInt(-1,PM_National,iDate", "WinInitialize(0)",
        "WinCreateMsgQueue(256,0)", "WinRegisterClass(256,Orvane,0,0)",
        "WinCreateStdWindow(1,2147483648,6400,Orvane,null,0,0,0)", "WinGetPS", "PrfQueryProfileData(-1,Orvane,Position",
        "PrfQueryProfileData(-1,Orvane,Config", "WinSetWindowPos(768,0,", "INSTALLSAVER", "ADJUSTSAVER",
        "WinStartTimer(256,769,TIMER_ID,1000)", "WinGetMsg(256,0,0,0)", "WinStopTimer(256,769,TIMER_ID)", "REMOVESAVER",
        "WinDestroyWindow(768)", "WinDestroyMsgQueue(512)", "WinTerminate(256)"};
    long previous = -1;
    // Only the relative order counts, so calls not listed may come in between. Starting from -1
    // lets the first call sit at index 0.
    for (const char* call : order) {
        const long at = platform.IndexOf(call);
        EXPECT_GT(at, previous) << call;
        previous = at;
    }
    EXPECT_EQ(platform.Count("PrfWriteProfileData"), 0u) << "start-up and teardown never write the profile";
}

TEST_F(LifecycleTest, TimerFailureShowsOneMessageBoxAndEndsInOrder)
{
    // Runs the same failure with and without an installed saver. The fixture resets the globals
    // once per test, not per pass, so saverInstalled is cleared by hand, and each pass reads its
    // own fresh journal.
    for (USHORT installed : {0, 1}) {
        RecordingPlatform fresh;
        fresh.startTimerResult = 0;
        fresh.installSaverResult = installed;
        saverInstalled = 0;
        EXPECT_EQ(OrvaneMain(), 0);
        EXPECT_EQ(fresh.Calls("WinMessageBox"),
                  std::vector<std::string>{"WinMessageBox(1,769,No timer available.,Orvane,0,32)"});
        EXPECT_EQ(fresh.Count("WinStopTimer"), 0u);
        EXPECT_EQ(fresh.Count("WinGetMsg"), 0u);
        // The wanted count is the install result itself: 0 calls for 0, 1 call for 1.
        EXPECT_EQ(fresh.Count("REMOVESAVER"), installed) << "removed if and only if installed";
        EXPECT_GT(fresh.IndexOf("WinDestroyWindow"), fresh.IndexOf("WinMessageBox"));
    }
}

TEST_F(LifecycleTest, SaverThatFailsToInstallIsNeverCalledAgain)
{
    platform.installSaverResult = 0;
    // Two ticks get through the message loop, which gives the two WinInvalidateRect calls expected
    // below.
    platform.messages = {{RecordingPlatform::client, WM_TIMER, TIMER_ID, 0, 0, {}},
                         {RecordingPlatform::client, WM_TIMER, TIMER_ID, 0, 0, {}}};
    EXPECT_EQ(OrvaneMain(), 0);
    EXPECT_EQ(platform.Count("INSTALLSAVER"), 1u);
    // Counts can't be negative, so a sum of 0 means none of the three was called.
    EXPECT_EQ(platform.Count("ADJUSTSAVER") + platform.Count("ADVANCESAVER") + platform.Count("REMOVESAVER"), 0u);
    EXPECT_EQ(platform.Count("WinInvalidateRect"), 2u) << "the clock still ticks";
    // Calls the dialog procedure directly, after OrvaneMain has returned; the OK path must check
    // the failed install too.
    SettingsDlgProc(RecordingPlatform::dialog, WM_COMMAND, DID_OK, 0);
    EXPECT_EQ(platform.Count("ADJUSTSAVER"), 0u) << "not from the dialog either";
}

TEST_F(LifecycleTest, SaverGetsTheLoadedSettingsAndEveryTick)
{
    // Enabled is 1, delay 42, and the four blank flags 0, 1, 0, 1. ADJUSTSAVER takes the delay
    // second although the record stores it last, hence (1,42,0,1,0,1).
    const CONFIGRECORD<USHORT> stored = {5, 2048, 0, 1, 0, 1, 0, 1, 42};
    StoreEntry("Config", &stored, sizeof stored);
    platform.messages = {{RecordingPlatform::client, WM_TIMER, TIMER_ID, 0, 0, {}},
                         {RecordingPlatform::client, WM_TIMER, 99, 0, 0, {}}};
    EXPECT_EQ(OrvaneMain(), 0);
    EXPECT_EQ(platform.Calls("ADJUSTSAVER"), std::vector<std::string>{"ADJUSTSAVER(1,42,0,1,0,1)"});
    // The second message carries timer id 99, not TIMER_ID, and still advances the saver.
    EXPECT_EQ(platform.Count("ADVANCESAVER"), 2u);
    EXPECT_EQ(saverInstalled, 1);
}

TEST_F(LifecycleTest, WindowIsPlacedFromTheLoadedFrameRectangle)
{
    // The stored width of 200 is not kept: 150 plus a border of 3 on both sides gives 156. The
    // height stays 250 - 200 = 50.
    const RECTL stored = {100, 200, 300, 250};
    StoreEntry("Position", &stored, sizeof stored);
    OrvaneMain();
    // client (103,203,..) keeps its left edge, width 150, then grows by the border
    EXPECT_EQ(platform.Calls("WinSetWindowPos"), std::vector<std::string>{"WinSetWindowPos(768,0,100,200,156,50,3)"});
}

// Any 16 bytes are a stored rectangle: the width and height wrap in 32 bits
// before they are cut to the window system's 16.
TEST_F(LifecycleTest, ARectangleAtTheEndsOfTheRangeIsPlacedWithoutOverflow)
{
    // 2147483547 is 0x7FFFFF9B, whose low 16 bits 0xFF9B read as -101; -2147483600 is 0x80000030,
    // whose low bits give 48.
    const RECTL stored = {2147483547, -2147483600, 2147483597, 2147483600};
    StoreEntry("Position", &stored, sizeof stored);
    OrvaneMain();
    // The fitted frame's xRight wraps to -2147483593, so the width is 156; the
    // height 4294967200 wraps to -96; each edge keeps its low 16 bits.
    EXPECT_EQ(platform.Calls("WinSetWindowPos"),
              std::vector<std::string>{"WinSetWindowPos(768,0,-101,48,156,-96,3)"});
}

} // namespace
