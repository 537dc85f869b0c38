// SPDX-License-Identifier: MIT
// The hook's screen size follows the size the platform reports, and the hot
// corners with it.
#include "blank_dispatch.h"
#include "input_hook.h"
#include "saver_fixture.h"
#include "screen_size.h"
#include "tessmir.h"

namespace {

class ScreenSize : public SaverTest {};

TEST_F(ScreenSize, FollowingAsksThePlatformToReportEveryChange)
{
    FollowScreenSize();
    EXPECT_THAT(Host().journal, ::testing::ElementsAre("WatchScreenSize"));
    // The next test calls this function pointer directly, so it has to be set.
    ASSERT_NE(Host().sizeWatcher, nullptr);
}

TEST_F(ScreenSize, ANewSizeReplacesTheOneInstallSaverTookAndMovesTheCorners)
{
    FollowScreenSize();
    INSTALLSAVER(); // 640 x 480
    ADJUSTSAVER(1, 300, 0, 0, 0, 0);
    // Plays the platform's report. It comes after the install, so it must overwrite the 640 x 480
    // taken there.
    Host().sizeWatcher(1280, 1024);
    EXPECT_EQ(Data().screenCx, 1280);
    EXPECT_EQ(Data().screenCy, 1024);

    QMSG oldCorner = PointerAt(639, 479);
    SaverInputHook(0, &oldCorner, 0);
    EXPECT_EQ(Data().screenBlanked, 0) << "the old screen's top-right corner is mid-screen now";
    // The corners are worked out from the stored size: 1279 is the last column of 1280, and 1023
    // lies in the top rows of 1024.
    QMSG newCorner = PointerAt(1279, 1023);
    SaverInputHook(0, &newCorner, 0);
    EXPECT_EQ(Data().screenBlanked, 1);

    // The hold corner moves only sideways, since it lies at the bottom, where y is 0.
    QMSG holdCorner = PointerAt(1279, 0);
    SaverInputHook(0, &holdCorner, 0);
    EXPECT_EQ(Data().cornerHold, 1);
}

} // namespace
