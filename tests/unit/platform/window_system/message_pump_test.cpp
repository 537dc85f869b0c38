// SPDX-License-Identifier: MIT
// The message pump against a scripted event loop: when it blocks, how modal
// loops end, where WM_QUIT goes, which key-ups reach a window, and
// the default processing.
#include <string>
#include <utility>
#include <vector>

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "message_pump.h"

namespace {

// Stands in for FLTK: a timer falls due while the pump blocks and posts its
// WM_TIMER inside the wait.
class ScriptedLoop : public EventWaiter {
public:
    // Runs whenever the pump has to wait. The order matters: the wait is noted first, then the
    // tick is posted, then the test's own hook runs. With a timer window set, each wait leaves a
    // message to take; with none, the hook must end the loop or the pump would wait forever.
    void Block() override
    {
        journal.push_back("block");
        if (timerWindow)
            PostWindowMessage(timerWindow, WM_TIMER, 4711, 0);
        if (onBlock)
            onBlock();
    }

    // One entry for each wait, so comparing it with a single "block" also proves that there was no
    // second wait.
    std::vector<std::string> journal;
    HWND timerWindow = 0;
    std::function<void()> onBlock;
};

struct Delivery {
    HWND hwnd;
    USHORT msg;
    MPARAM mp1;
};

// These live outside the fixture because a window procedure is a plain function and cannot capture
// anything. The fixture resets both before each test.
std::vector<Delivery> delivered;
std::function<void(HWND, USHORT)> duringDelivery;

MRESULT RecordingProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM)
{
    // Recorded before the hook runs, so that a hook can look at the current message through
    // delivered.back().
    delivered.push_back({hwnd, msg, mp1});
    if (duringDelivery)
        duringDelivery(hwnd, msg);
    // Not zero, so a result from this procedure can be told from the 0 of default processing or of
    // a forgotten window.
    return 0x55;
}

class MessagePumpTest : public testing::Test {
protected:
    MessagePumpTest()
    {
        // The queue outlives a single test, so messages left by an earlier one are thrown away
        // first.
        ClearMessageQueue();
        previous = SetEventWaiter(&loop);
        delivered.clear();
        duringDelivery = nullptr;
        window = NewWindowHandle(RecordingProc);
        loop.timerWindow = window;
    }
    ~MessagePumpTest() override
    {
        ForgetWindowHandle(window);
        ClearMessageQueue();
        // The pump must let go of loop here, because loop is a member and is destroyed right after
        // this body.
        SetEventWaiter(previous);
    }
    // Waits through ScriptedLoop when the queue is empty. The return value is ignored so that
    // WM_QUIT can be examined like any other message.
    QMSG Take()
    {
        QMSG qmsg{};
        TakeMessage(&qmsg);
        return qmsg;
    }
    // WM_CHAR parameters of a key with scan code 0x1C going down or up.
    static MPARAM Key(bool up) { return (KC_SCANCODE | KC_CHAR | (up ? KC_KEYUP : 0)) | (1u << 16) | (0x1Cu << 24); }

    ScriptedLoop loop;
    EventWaiter* previous = nullptr;
    HWND window = 0;
};

TEST_F(MessagePumpTest, AWaitingMessageIsTakenWithoutTouchingTheEventLoop)
{
    PostWindowMessage(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(Take().msg, WM_CLOSE);
    EXPECT_TRUE(loop.journal.empty());
}

TEST_F(MessagePumpTest, ATimerThatFellDueWhileBlockedIsTakenAfterThatOneBlock)
{
    const QMSG qmsg = Take();
    EXPECT_EQ(qmsg.msg, WM_TIMER);
    EXPECT_EQ(qmsg.hwnd, window);
    EXPECT_EQ(qmsg.mp1, 4711u);
    EXPECT_EQ(loop.journal, (std::vector<std::string>{"block"}));
}

TEST_F(MessagePumpTest, PostedMessagesCarryTheLastPointerPosition)
{
    NotePointerPosition({17, 700});
    PostWindowMessage(window, WM_CLOSE, 0, 0);
    const QMSG qmsg = Take();
    EXPECT_EQ(qmsg.ptl.x, 17);
    EXPECT_EQ(qmsg.ptl.y, 700);
}

TEST_F(MessagePumpTest, AModalLoopDispatchesUntilDoneAndLeavesTheRestQueued)
{
    bool done = false;
    // The flag is set afresh by each message, so the loop has to test it after every dispatch. If
    // WM_CLOSE were dispatched too, done would turn false again.
    duringDelivery = [&](HWND, USHORT msg) { done = (msg == WM_SAVEAPPLICATION); };
    PostWindowMessage(window, WM_TIMER, 4711, 0);
    PostWindowMessage(window, WM_SAVEAPPLICATION, 0, 0);
    PostWindowMessage(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpMessagesUntil([&] { return done; }));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].msg, WM_TIMER);
    EXPECT_EQ(delivered[1].msg, WM_SAVEAPPLICATION);
    EXPECT_EQ(Take().msg, WM_CLOSE);
}

TEST_F(MessagePumpTest, AModalLoopKeepsTheTimerGoingWhileItWaits)
{
    bool done = false;
    // Nothing is posted beforehand, so the tick can only come from a wait inside the modal loop.
    duringDelivery = [&](HWND, USHORT msg) { done = (msg == WM_TIMER); };
    EXPECT_TRUE(PumpMessagesUntil([&] { return done; }));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].msg, WM_TIMER);
}

TEST_F(MessagePumpTest, AModalLoopEndedFromTheEventLoopReturnsWithoutBlockingAgain)
{
    bool done = false;
    // Without a timer the wait ends with an empty queue. The pump must then test the condition
    // again before it waits for a message.
    loop.timerWindow = 0;
    loop.onBlock = [&] { done = true; };
    EXPECT_TRUE(PumpMessagesUntil([&] { return done; }));
    EXPECT_EQ(loop.journal, (std::vector<std::string>{"block"}));
    EXPECT_TRUE(delivered.empty());
}

TEST_F(MessagePumpTest, AQuitEndsTheModalLoopAndIsLeftForTheOuterLoop)
{
    PostWindowMessage(window, WM_TIMER, 4711, 0);
    PostWindowMessage(0, WM_QUIT, 0, 0);
    PostWindowMessage(window, WM_CLOSE, 0, 0);
    // The condition never holds, so only the quit can end this loop, and false tells the caller
    // so.
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].msg, WM_TIMER);
    // The quit comes out ahead of WM_CLOSE, so it keeps its place in front of what was posted
    // after it.
    EXPECT_EQ(Take().msg, WM_QUIT);
    EXPECT_EQ(Take().msg, WM_CLOSE);
}

TEST_F(MessagePumpTest, WindowsAreInModalStateOnlyWhileAModalLoopRuns)
{
    bool modalSeen = false;
    duringDelivery = [&](HWND, USHORT) { modalSeen = InModalLoop(); };
    PostWindowMessage(window, WM_TIMER, 4711, 0);
    EXPECT_FALSE(InModalLoop());
    bool done = false;
    // std::exchange returns the old value: the first test gives false and sets done, the next
    // gives true. That leaves time for one dispatch, in which the state is observed.
    PumpMessagesUntil([&] { return std::exchange(done, true); });
    EXPECT_TRUE(modalSeen);
    EXPECT_FALSE(InModalLoop());
}

TEST_F(MessagePumpTest, TheDispatchedMessageIsKnownOnlyWhileItIsDispatched)
{
    USHORT seen = 0;
    duringDelivery = [&](HWND, USHORT) { seen = DispatchedMessage() ? DispatchedMessage()->msg : 0; };
    EXPECT_EQ(DispatchedMessage(), nullptr);
    DispatchQueueMessage(MakeMessage(window, WM_CHAR, Key(false), 0));
    EXPECT_EQ(seen, WM_CHAR);
    EXPECT_EQ(DispatchedMessage(), nullptr);
}

TEST_F(MessagePumpTest, AKeyUpReachesTheWindowThatTookItsKeyDown)
{
    DispatchQueueMessage(MakeMessage(window, WM_CHAR, Key(false), 0x0D));
    DispatchQueueMessage(MakeMessage(window, WM_CHAR, Key(true), 0x0D));
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_TRUE(SHORT1FROMMP(delivered[1].mp1) & KC_KEYUP);
}

TEST_F(MessagePumpTest, AKeyUpAfterAModalLoopTookTheKeyboardIsDropped)
{
    // The Enter that opened a dialog: its release comes after the dialog began.
    duringDelivery = [&](HWND, USHORT msg) {
        // Only the key-down starts the inner loop. Its condition holds from the outset, so it
        // takes nothing from the queue, but starting it is enough to forget the held key.
        if (msg == WM_CHAR && !(SHORT1FROMMP(delivered.back().mp1) & KC_KEYUP))
            PumpMessagesUntil([] { return true; });
    };
    PostWindowMessage(window, WM_CHAR, Key(false), 0x0D);
    PostWindowMessage(window, WM_CHAR, Key(true), 0x0D);
    DispatchQueueMessage(Take());
    // Cleared so that the release meets no hook; if it were delivered, it would simply be recorded
    // as a second entry.
    duringDelivery = nullptr;
    DispatchQueueMessage(Take());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_FALSE(SHORT1FROMMP(delivered[0].mp1) & KC_KEYUP);
}

TEST_F(MessagePumpTest, DefaultProcessingOfCloseQueuesAQuit)
{
    EXPECT_EQ(DefaultWindowProc(window, WM_CLOSE, 0, 0), 0u);
    const QMSG qmsg = Take();
    EXPECT_EQ(qmsg.msg, WM_QUIT);
    EXPECT_EQ(qmsg.hwnd, 0u);
}

TEST_F(MessagePumpTest, DefaultProcessingOfAnythingElseGivesZeroAndPostsNothing)
{
    for (USHORT msg : {WM_CREATE, WM_PAINT, WM_TIMER, WM_SAVEAPPLICATION, WM_BUTTON1DOWN, WM_CHAR, WM_DESTROY})
        EXPECT_EQ(DefaultWindowProc(window, msg, 1, 2), 0u) << msg;
    // A marker: anything posted by the calls above would come out before it.
    PostWindowMessage(window, WM_NULL, 0, 0);
    EXPECT_EQ(Take().msg, WM_NULL);
}

TEST_F(MessagePumpTest, HandlesAreDistinctAndNeverTheDesktopOrZero)
{
    const HWND other = NewWindowHandle(RecordingProc);
    const HWND item = NewWindowHandle(nullptr);
    for (HWND hwnd : {window, other, item}) {
        EXPECT_NE(hwnd, 0u);
        EXPECT_NE(hwnd, HWND_DESKTOP);
    }
    EXPECT_NE(window, other);
    EXPECT_NE(other, item);
    EXPECT_TRUE(HasWindowProcedure(other));
    EXPECT_FALSE(HasWindowProcedure(item));
    ForgetWindowHandle(other);
    ForgetWindowHandle(item);
}

TEST_F(MessagePumpTest, AForgottenWindowGetsNothingMore)
{
    const HWND other = NewWindowHandle(RecordingProc);
    PostWindowMessage(other, WM_TIMER, 1, 0);
    PostWindowMessage(window, WM_CLOSE, 0, 0);
    ForgetWindowHandle(other);
    EXPECT_FALSE(HasWindowProcedure(other));
    // The result is 0 and not 0x55, which shows that the procedure was not called.
    EXPECT_EQ(SendToWindow(other, WM_PAINT, 0, 0), 0u);
    EXPECT_TRUE(delivered.empty());
    // The tick for the other window was posted first, so getting this one shows that the tick was
    // removed.
    EXPECT_EQ(Take().hwnd, window);
}

TEST_F(MessagePumpTest, SendingCallsTheProcedureAtOnceAndReturnsItsResult)
{
    EXPECT_EQ(SendToWindow(window, WM_PAINT, 3, 4), 0x55u);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].msg, WM_PAINT);
    EXPECT_TRUE(loop.journal.empty());
}

// FLTK's own loop, no display needed: its timeouts post as a sub-second
// window timer does. A post made inside the wait must not sit there until the
// next event (the give-up timeout, half a minute away), and once the queue is
// drained the wait must block again rather than spin.
class FltkPumpTest : public testing::Test {
protected:
    FltkPumpTest()
    {
        ClearMessageQueue();
        // Null selects the pump's own waiting on FLTK instead of a scripted one.
        previous = SetEventWaiter(nullptr);
        window = NewWindowHandle(RecordingProc);
        // Keeps a failure from hanging: if nothing else arrives, WM_CLOSE ends the wait and the
        // comparison in the test fails.
        Fl::add_timeout(GIVE_UP_SECONDS, Post, &giveUp);
        Fl::add_check(CountPass, &passes);
    }
    ~FltkPumpTest() override
    {
        // FLTK holds pointers to members of this fixture, so the check and the timeouts must go
        // before it does. Called without an argument, remove_timeout drops every timeout that uses
        // Post.
        Fl::remove_check(CountPass, &passes);
        Fl::remove_timeout(Post);
        ForgetWindowHandle(window);
        ClearMessageQueue();
        SetEventWaiter(previous);
    }
    struct Posting {
        // A pointer, because the Posting members are initialised while window is still 0; the
        // handle is read when the timeout fires.
        HWND* hwnd;
        USHORT msg;
        bool posted = false;
    };
    static void Post(void* data)
    {
        auto* posting = static_cast<Posting*>(data);
        posting->posted = true;
        PostWindowMessage(*posting->hwnd, posting->msg, 0, 0);
    }
    static void CountPass(void* data) { ++*static_cast<int*>(data); }
    USHORT Take()
    {
        QMSG qmsg{};
        TakeMessage(&qmsg);
        return qmsg.msg;
    }

    static constexpr double GIVE_UP_SECONDS = 30.0;
    EventWaiter* previous = nullptr;
    HWND window = 0;
    Posting timer{&window, WM_TIMER};
    Posting save{&window, WM_SAVEAPPLICATION};
    Posting giveUp{&window, WM_CLOSE};
    // Counts the passes of FLTK's loop through the check callback, which tells a blocking wait
    // from a spinning one.
    int passes = 0;
};

TEST_F(FltkPumpTest, AMessagePostedByATimeoutIsTakenFromThatWaitAndTheNextWaitBlocks)
{
    Fl::add_timeout(0.01, Post, &timer);
    EXPECT_EQ(Take(), WM_TIMER);
    // Without the post keeping FLTK awake that wait would have blocked until
    // the give-up timeout.
    EXPECT_FALSE(giveUp.posted);
    // The difference from this count covers the second wait alone.
    const int passesForTheFirst = passes;

    Fl::add_timeout(0.2, Post, &save);
    EXPECT_EQ(Take(), WM_SAVEAPPLICATION);
    EXPECT_FALSE(giveUp.posted);
    // A wait that never blocked again would run thousands of passes in 0.2 s.
    EXPECT_LE(passes - passesForTheFirst, 3);
}

}
