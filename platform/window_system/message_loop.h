// The parts of the message pump that only the window system itself uses: the
// blocking take behind WinGetMsg, dispatching, the message being dispatched,
// modal loops, and the seam between the pump and FLTK's event loop.
#pragma once

#include "message_pump.h"

// How the pump waits for FLTK: Poll runs whatever is due (expired timeouts,
// pending X events, redraws) without blocking; Block waits for the next event
// or timeout. Tests install a scripted one.
class EventWaiter {
public:
    virtual ~EventWaiter() = default;
    virtual void Poll() = 0;
    virtual void Block() = 0;
};
// Installs the waiter the pump uses (nullptr: FLTK's); returns the previous one.
EventWaiter* SetEventWaiter(EventWaiter* waiter);

// A message for hwnd, stamped with the time and the last known pointer position.
QMSG MakeMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
void PostWindowMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// The pointer position (screen, lower-left origin) that posted messages carry.
void NotePointerPosition(POINTL position);

// Waits for the next message and takes it, WM_QUIT included.
void TakeMessage(QMSG* qmsg);
// Calls the window procedure of a taken message, except for a key-up whose
// key-down that window did not take (held_keys.h).
MRESULT DispatchQueueMessage(const QMSG& qmsg);
// The message being dispatched (the innermost one), nullptr outside dispatching.
const QMSG* DispatchedMessage();
// Default processing: WM_CLOSE posts WM_QUIT, every other message gives 0.
MRESULT DefaultWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

bool HasWindowProcedure(HWND hwnd);
void RemoveQueuedTimer(HWND hwnd, USHORT timerId);
void ClearMessageQueue();

// While one lives, a modal loop (dialog, message box, move) owns the input:
// the windows under it ignore pointer and keys, and the keys down when it
// began are its own.
class ModalLoop {
public:
    ModalLoop();
    ~ModalLoop();
    ModalLoop(const ModalLoop&) = delete;
    ModalLoop& operator=(const ModalLoop&) = delete;
};
bool InModalLoop();
