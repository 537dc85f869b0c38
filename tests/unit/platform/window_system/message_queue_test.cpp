// SPDX-License-Identifier: MIT
// The thread's message queue: posting order, one waiting WM_TIMER per timer,
// pointer moves collapsing, and what stopping a timer or forgetting a window
// takes out.
#include <vector>

#include <gtest/gtest.h>

#include "message_queue.h"

namespace {

// Posts messages to a MessageQueue and compares what comes out with the expected list. A tick is
// dropped while one for the same window and timer id is waiting, and a pointer move replaces the
// message before it if that is a move for the same window. ExpectQueue empties the queue as it
// compares, so a test calls it after all posting and removing is done.
constexpr HWND windowA = 0x80000001u;
constexpr HWND windowB = 0x80000002u;

QMSG Message(HWND hwnd, USHORT msg, MPARAM mp1 = 0, MPARAM mp2 = 0) { return QMSG{hwnd, msg, mp1, mp2, 0, {0, 0}}; }

// Relies on Take returning false on an empty queue instead of waiting.
std::vector<QMSG> Drain(MessageQueue& queue)
{
    std::vector<QMSG> taken;
    QMSG qmsg;
    while (queue.Take(&qmsg))
        taken.push_back(qmsg);
    return taken;
}

struct Kept {
    HWND hwnd;
    USHORT msg;
    MPARAM mp1;
};

void ExpectQueue(MessageQueue& queue, const std::vector<Kept>& expected)
{
    const std::vector<QMSG> taken = Drain(queue);
    // Must stop here on a mismatch, or the loop could index past the end of expected. It leaves
    // only this helper; the calling test goes on.
    ASSERT_EQ(taken.size(), expected.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].hwnd, expected[i].hwnd) << "message " << i;
        EXPECT_EQ(taken[i].msg, expected[i].msg) << "message " << i;
        EXPECT_EQ(taken[i].mp1, expected[i].mp1) << "message " << i;
    }
}

TEST(MessageQueueTest, MessagesComeOutInPostingOrder)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_SAVEAPPLICATION));
    queue.Post(Message(windowA, WM_CLOSE));
    queue.Post(Message(0, WM_QUIT));
    ExpectQueue(queue, {{windowA, WM_SAVEAPPLICATION, 0}, {windowA, WM_CLOSE, 0}, {0, WM_QUIT, 0}});
    QMSG none;
    EXPECT_FALSE(queue.Take(&none));
}

TEST(MessageQueueTest, ATimerHasAtMostOneTickWaiting)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_TIMER, 4711));
    queue.Post(Message(windowA, WM_CHAR, 0x41));
    // The waiting tick is not the last message, so the search has to cover the whole queue. The
    // first tick keeps its place ahead of WM_CHAR.
    queue.Post(Message(windowA, WM_TIMER, 4711));
    queue.Post(Message(windowA, WM_TIMER, 4711));
    ExpectQueue(queue, {{windowA, WM_TIMER, 4711}, {windowA, WM_CHAR, 0x41}});
}

TEST(MessageQueueTest, OtherTimersAndWindowsKeepTheirOwnTicks)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_TIMER, 4711));
    queue.Post(Message(windowA, WM_TIMER, 1));
    queue.Post(Message(windowB, WM_TIMER, 4711));
    // Only this post is dropped: the two before it differ from the first tick in timer id or in
    // window.
    queue.Post(Message(windowA, WM_TIMER, 4711));
    ExpectQueue(queue, {{windowA, WM_TIMER, 4711}, {windowA, WM_TIMER, 1}, {windowB, WM_TIMER, 4711}});
}

TEST(MessageQueueTest, ATimerTicksAgainOnceItsTickWasTaken)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_TIMER, 4711));
    QMSG qmsg;
    ASSERT_TRUE(queue.Take(&qmsg));
    queue.Post(Message(windowA, WM_TIMER, 4711));
    ExpectQueue(queue, {{windowA, WM_TIMER, 4711}});
}

TEST(MessageQueueTest, FollowingPointerMovesCollapseIntoTheLatest)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_MOUSEMOVE, 1));
    queue.Post(Message(windowA, WM_MOUSEMOVE, 2));
    queue.Post(Message(windowA, WM_BUTTON1DOWN, 2));
    // Not merged with move 2, because the button press lies between them and moves must not jump
    // over it. Move 4 does not replace this one either, as it belongs to another window, but 5
    // then replaces 4.
    queue.Post(Message(windowA, WM_MOUSEMOVE, 3));
    queue.Post(Message(windowB, WM_MOUSEMOVE, 4));
    queue.Post(Message(windowB, WM_MOUSEMOVE, 5));
    ExpectQueue(queue, {{windowA, WM_MOUSEMOVE, 2},
                        {windowA, WM_BUTTON1DOWN, 2},
                        {windowA, WM_MOUSEMOVE, 3},
                        {windowB, WM_MOUSEMOVE, 5}});
}

TEST(MessageQueueTest, APutBackMessageIsTakenFirst)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_TIMER, 4711));
    // Goes to the front although the tick was waiting first.
    queue.PutBack(Message(0, WM_QUIT));
    ExpectQueue(queue, {{0, WM_QUIT, 0}, {windowA, WM_TIMER, 4711}});
}

TEST(MessageQueueTest, StoppingATimerTakesOutOnlyItsTick)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_TIMER, 4711));
    queue.Post(Message(windowA, WM_TIMER, 1));
    queue.Post(Message(windowA, WM_CLOSE));
    // The timer id is matched against mp1, so timer 1 of the same window keeps its tick.
    queue.RemoveTimer(windowA, 4711);
    ExpectQueue(queue, {{windowA, WM_TIMER, 1}, {windowA, WM_CLOSE, 0}});
}

TEST(MessageQueueTest, AForgottenWindowLosesEveryWaitingMessage)
{
    MessageQueue queue;
    queue.Post(Message(windowA, WM_TIMER, 4711));
    queue.Post(Message(windowB, WM_CLOSE));
    queue.Post(Message(windowA, WM_CHAR));
    // The two messages for this window lie on either side of one for windowB, so removal must go
    // on past the first match and leave the other window's message alone.
    queue.RemoveWindow(windowA);
    ExpectQueue(queue, {{windowB, WM_CLOSE, 0}});
}

}
