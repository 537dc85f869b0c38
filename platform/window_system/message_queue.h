// SPDX-License-Identifier: MIT
// The thread's queue of posted messages, in posting order. A timer never has
// more than one WM_TIMER waiting (a slow procedure sees one tick, not a burst),
// and pointer moves that follow each other for the same window collapse into
// the latest, so a busy pointer cannot make the queue grow.
#pragma once

#include <deque>

#include "platform/pm_types.h"

class MessageQueue {
public:
    void Post(const QMSG& qmsg);
    // Takes the oldest message; false when the queue is empty.
    bool Take(QMSG* qmsg);
    // Puts a taken message back in front, for an outer loop to take next.
    void PutBack(const QMSG& qmsg);
    void RemoveTimer(HWND hwnd, USHORT timerId);
    void RemoveWindow(HWND hwnd);
    bool Empty() const { return messages_.empty(); }
    void Clear() { messages_.clear(); }

private:
    std::deque<QMSG> messages_;
};
