// The thread's message queue on FLTK's event loop. Start with TakeMessage:
// FLTK runs expired timeouts only at the start of a wait and then blocks again,
// so the pump polls (Fl::check) before it blocks, or every timer message would
// come one period late; and it blocks with a long timeout, since Fl::wait()
// returns at once while no window is shown. A timer of whole seconds rings
// through a descriptor instead (timers.h), whose callback runs inside the
// wait it wakes: idle, one wake-up per tick. All of this runs on the
// program's main thread.
#include <time.h>

#include <map>

#include <FL/Fl.H>

#include "held_keys.h"
#include "message_pump.h"
#include "message_queue.h"

namespace {

class FltkWaiter : public EventWaiter {
public:
    void Poll() override { Fl::check(); }
    void Block() override { Fl::wait(BLOCK_SECONDS); }

private:
    static constexpr double BLOCK_SECONDS = 3600.0;
};

FltkWaiter fltkWaiter;
EventWaiter* waiter = &fltkWaiter;
MessageQueue queue;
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
        waiter->Poll();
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
