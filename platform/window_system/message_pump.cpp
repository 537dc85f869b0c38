// SPDX-License-Identifier: MIT
// The thread's message queue on FLTK's event loop. Start with TakeMessage:
// one Fl::wait per wake-up, with a long timeout, since Fl::wait() returns at
// once while no window is shown. FLTK runs expired timeouts, then paints, then
// blocks, all inside that one wait: a message posted by a timeout or a paint
// would sit in the queue until the next event, so a post made inside the wait
// keeps FLTK from blocking (an idle callback) until the queue is drained. A
// timer of whole seconds rings through a descriptor instead (timers.h), whose
// callback runs inside the wait it wakes: idle, one wake-up and one flush per
// tick. All of this runs on the program's main thread.
#include <time.h>

#include <map>

#include <FL/Fl.H>

#include "held_keys.h"
#include "message_pump.h"
#include "message_queue.h"

namespace {

MessageQueue queue;
bool insideFltkWait = false;

// FLTK calls it at the start of every wait, and does not block while it is set.
void KeepAwake(void*)
{
    if (queue.Empty())
        Fl::remove_idle(KeepAwake);
}

void KeepFltkAwake()
{
    if (insideFltkWait && !Fl::has_idle(KeepAwake))
        Fl::add_idle(KeepAwake);
}

class FltkWaiter : public EventWaiter {
public:
    void Block() override
    {
        const bool outer = insideFltkWait;
        insideFltkWait = true;
        Fl::wait(BLOCK_SECONDS);
        insideFltkWait = outer;
    }

private:
    static constexpr double BLOCK_SECONDS = 3600.0;
};

FltkWaiter fltkWaiter;
EventWaiter* waiter = &fltkWaiter;
HeldKeys heldKeys;
std::map<HWND, PFNWP> procedures;
HWND nextHandle = 0x80000001u;
const QMSG* dispatched = nullptr;
int modalDepth = 0;
POINTL pointerPosition = {0, 0};

ULONG Milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<ULONG>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// The next message, or false as soon as done() holds with none waiting.
bool NextMessage(QMSG* qmsg, const std::function<bool()>& done)
{
    for (;;) {
        if (queue.Take(qmsg))
            return true;
        if (done && done())
            return false;
        waiter->Block();
    }
}

}

EventWaiter* SetEventWaiter(EventWaiter* newWaiter)
{
    EventWaiter* previous = waiter;
    waiter = newWaiter ? newWaiter : &fltkWaiter;
    return previous;
}

HWND NewWindowHandle(PFNWP proc)
{
    const HWND hwnd = nextHandle++;
    procedures[hwnd] = proc;
    return hwnd;
}

void ForgetWindowHandle(HWND hwnd)
{
    procedures.erase(hwnd);
    queue.RemoveWindow(hwnd);
}

bool HasWindowProcedure(HWND hwnd)
{
    const auto it = procedures.find(hwnd);
    return it != procedures.end() && it->second;
}

QMSG MakeMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return QMSG{hwnd, msg, mp1, mp2, Milliseconds(), pointerPosition};
}

void PostWindowMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    queue.Post(MakeMessage(hwnd, msg, mp1, mp2));
    KeepFltkAwake();
}

void NotePointerPosition(POINTL position) { pointerPosition = position; }

void RemoveQueuedTimer(HWND hwnd, USHORT timerId) { queue.RemoveTimer(hwnd, timerId); }

void ClearMessageQueue() { queue.Clear(); }

void TakeMessage(QMSG* qmsg) { NextMessage(qmsg, nullptr); }

MRESULT SendToWindow(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    const auto it = procedures.find(hwnd);
    if (it == procedures.end() || !it->second)
        return 0;
    return it->second(hwnd, msg, mp1, mp2);
}

MRESULT DispatchQueueMessage(const QMSG& qmsg)
{
    if (!heldKeys.Admit(qmsg))
        return 0;
    const QMSG* outer = dispatched;
    dispatched = &qmsg;
    const MRESULT result = SendToWindow(qmsg.hwnd, qmsg.msg, qmsg.mp1, qmsg.mp2);
    dispatched = outer;
    return result;
}

const QMSG* DispatchedMessage() { return dispatched; }

MRESULT DefaultWindowProc(HWND, USHORT msg, MPARAM, MPARAM)
{
    if (msg == WM_CLOSE)
        PostWindowMessage(0, WM_QUIT, 0, 0);
    return 0;
}

bool PumpMessagesUntil(const std::function<bool()>& done)
{
    ModalLoop modal;
    QMSG qmsg;
    while (!done() && NextMessage(&qmsg, done)) {
        if (qmsg.msg == WM_QUIT) {
            queue.PutBack(qmsg);
            return false;
        }
        DispatchQueueMessage(qmsg);
    }
    return true;
}

ModalLoop::ModalLoop()
{
    ++modalDepth;
    heldKeys.Forget();
}

ModalLoop::~ModalLoop() { --modalDepth; }

bool InModalLoop() { return modalDepth > 0; }
