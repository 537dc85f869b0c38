// SPDX-License-Identifier: MIT
// The hook's activity from a compositor's idle notifications, against a
// recording compositor: the hook's calls and the compositor's requests and
// news land in one journal, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "activity_feed.h"
#include "recording_idle_compositor.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

CompositorJournal* hookJournal = nullptr;

BOOL RecordingHook(HAB, QMSG* qmsg, USHORT fs)
{
    if (qmsg->msg == WM_MOUSEMOVE) {
        hookJournal->Add("pointer " + std::to_string(SHORT1FROMMP(qmsg->mp1)) + "," +
                         std::to_string(SHORT2FROMMP(qmsg->mp1)) + " at " + std::to_string(qmsg->time));
        return FALSE;
    }
    const bool keyPress = qmsg->msg == WM_CHAR && (SHORT1FROMMP(qmsg->mp1) & KC_KEYUP) == 0;
    hookJournal->Add(std::string(keyPress ? "key" : "other message") + " at " + std::to_string(qmsg->time) + " fs " +
                     std::to_string(fs));
    return FALSE;
}

class ActivityFeedTest : public ::testing::Test {
protected:
    ActivityFeedTest() { hookJournal = &journal; }
    ~ActivityFeedTest() override { hookJournal = nullptr; }

    // Started, and the journal cleared of the connection.
    void Started()
    {
        std::string why;
        ASSERT_TRUE(feed.Start(RecordingHook, &why)) << why;
        journal.entries.clear();
    }

    CompositorJournal journal;
    RecordingIdleCompositor compositor{journal};
    ActivityFeed feed{compositor};
};

TEST_F(ActivityFeedTest, ActiveUntilIdleThenOnlyResumedInputFeedsTheHook)
{
    Started();
    EXPECT_TRUE(feed.Feeding());
    feed.Tick(1000);
    feed.Tick(2000);
    compositor.queued = {IdleNews::Idled};
    feed.Ready(2500);
    EXPECT_FALSE(feed.Feeding()) << "idle: the ticks may stop";
    feed.Tick(3000);
    feed.Tick(4000);
    compositor.queued = {IdleNews::Resumed};
    feed.Ready(4200);
    EXPECT_TRUE(feed.Feeding());
    feed.Tick(5000);
    EXPECT_THAT(journal.entries,
                ElementsAre("key at 1000 fs 1", "key at 2000 fs 1", "idled", "resumed", "key at 4200 fs 1",
                            "key at 5000 fs 1"));
}

TEST_F(ActivityFeedTest, NewsReadTogetherIsTakenInOrder)
{
    Started();
    compositor.queued = {IdleNews::Resumed, IdleNews::Idled};
    feed.Ready(100);
    feed.Tick(1000);
    compositor.queued = {IdleNews::Idled, IdleNews::Resumed};
    feed.Ready(1100);
    // The compositor's journal shows each batch as read, the hook's key after it.
    EXPECT_THAT(journal.entries,
                ElementsAre("resumed", "idled", "key at 100 fs 1", "idled", "resumed", "key at 1100 fs 1"));
}

TEST_F(ActivityFeedTest, ALostConnectionFeedsNothingMore)
{
    Started();
    compositor.queued = {IdleNews::Lost, IdleNews::Resumed};
    feed.Ready(100);
    EXPECT_FALSE(feed.Connected());
    feed.Tick(1000);
    EXPECT_THAT(journal.entries, ElementsAre("lost", "resumed", "Disconnect")) << "news read after the loss is not fed";
}

TEST_F(ActivityFeedTest, StartsWithAShortIdleTimeoutAndStopsFeedingWhenStopped)
{
    std::string why;
    ASSERT_TRUE(feed.Start(RecordingHook, &why));
    EXPECT_TRUE(feed.Connected());
    feed.Stop();
    feed.Tick(1000);
    EXPECT_THAT(journal.entries, ElementsAre("Connect(1000 ms)", "Disconnect"));
}

struct RefusalCase {
    const char* name;
    bool reachable;
    std::string offers;
    std::string why;
};

TEST_F(ActivityFeedTest, ACompositorWithoutIdleProtocolOrUnreachableIsRefusedWithWhy)
{
    const RefusalCase refusalCases[] = {
        {"no idle protocol (Mutter)", true, "",
         "the compositor offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle"},
        {"nobody serves the display", false, "org_kde_kwin_idle", "the Wayland display wayland-9 cannot be reached"},
    };
    for (const RefusalCase& c : refusalCases) {
        compositor.reachable = c.reachable;
        compositor.offers = c.offers;
        journal.entries.clear();
        std::string why;
        EXPECT_FALSE(feed.Start(RecordingHook, &why)) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_FALSE(feed.Connected()) << c.name;
        feed.Tick(1000);
        feed.Ready(1000);
        EXPECT_THAT(journal.entries, ElementsAre("Connect(1000 ms)")) << c.name << ": nothing fed";
    }
}

// The corners are the screen's, in the hook's bottom-left frame: top-right
// (1023,767) blanks, bottom-right (1023,0) holds; out of them, the pointer is
// fed away from both, never twice at one place (the hook takes that for no
// move at all).
TEST_F(ActivityFeedTest, CornersAreFedAsThePointerAtTheScreensCorners)
{
    Started();
    feed.PointerAt(PointerCorner::Hold, 100, 1024, 768);
    feed.PointerAt(PointerCorner::Out, 200, 1024, 768);
    feed.PointerAt(PointerCorner::Hold, 300, 1024, 768);
    feed.PointerAt(PointerCorner::Out, 400, 1024, 768);
    feed.PointerAt(PointerCorner::Blank, 500, 1024, 768);
    EXPECT_THAT(journal.entries,
                ElementsAre("pointer 1023,0 at 100", "pointer 511,384 at 200", "pointer 1023,0 at 300",
                            "pointer 512,384 at 400", "pointer 1023,767 at 500"));
}

// Into the blank corner, the move was the only input: the ticks that follow
// (the compositor is not idle yet) must not light the screen it blanked.
// Input after the compositor's idle does.
TEST_F(ActivityFeedTest, TheBlankCornerIsNotUndoneByTheTicksAfterIt)
{
    Started();
    feed.PointerAt(PointerCorner::Blank, 100, 800, 600);
    feed.Tick(1000);
    compositor.queued = {IdleNews::Idled};
    feed.Ready(1100);
    feed.Tick(2000);
    compositor.queued = {IdleNews::Resumed};
    feed.Ready(2500);
    EXPECT_THAT(journal.entries, ElementsAre("pointer 799,599 at 100", "idled", "resumed", "key at 2500 fs 1"));
}

TEST_F(ActivityFeedTest, NothingIsFedBeforeStart)
{
    feed.Tick(1000);
    feed.PointerAt(PointerCorner::Blank, 100, 1024, 768);
    EXPECT_THAT(journal.entries, IsEmpty());
}

} // namespace
