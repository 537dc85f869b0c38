// SPDX-License-Identifier: MIT
// Posting and taking queue messages; see message_queue.h for the two
// coalescing rules.
#include "message_queue.h"

#include <algorithm>

namespace {

// Posted messages wait in a deque: Post appends at the back unless a coalescing rule applies,
// while Take and PutBack both work at the front. Post and RemoveTimer share one test of window and
// timer id, so a tick counted as a duplicate is exactly one that stopping the timer would remove.
bool IsTimerOf(const QMSG& m, HWND hwnd, USHORT timerId)
{
    return m.msg == WM_TIMER && m.hwnd == hwnd && SHORT1FROMMP(m.mp1) == timerId;
}

}

void MessageQueue::Post(const QMSG& qmsg)
{
    if (qmsg.msg == WM_TIMER) {
        const USHORT id = SHORT1FROMMP(qmsg.mp1);
        if (std::any_of(messages_.begin(), messages_.end(),
                        [&](const QMSG& m) { return IsTimerOf(m, qmsg.hwnd, id); }))
            return;
    }
    if (qmsg.msg == WM_MOUSEMOVE && !messages_.empty() && messages_.back().msg == WM_MOUSEMOVE &&
        messages_.back().hwnd == qmsg.hwnd) {
        // Only the last entry is compared, so move, button press, move stays three messages and
        // the press keeps its position.
        messages_.back() = qmsg;
        return;
    }
    messages_.push_back(qmsg);
}

bool MessageQueue::Take(QMSG* qmsg)
{
    if (messages_.empty())
        return false;
    *qmsg = messages_.front();
    messages_.pop_front();
    return true;
}

void MessageQueue::PutBack(const QMSG& qmsg) { messages_.push_front(qmsg); }

void MessageQueue::RemoveTimer(HWND hwnd, USHORT timerId)
{
    std::erase_if(messages_, [&](const QMSG& m) { return IsTimerOf(m, hwnd, timerId); });
}

void MessageQueue::RemoveWindow(HWND hwnd)
{
    std::erase_if(messages_, [&](const QMSG& m) { return m.hwnd == hwnd; });
}
