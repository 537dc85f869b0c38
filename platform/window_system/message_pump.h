// SPDX-License-Identifier: MIT
// The thread's message queue on top of FLTK's event loop, shared by the main
// loop (WinGetMsg), the dialog facility's modal loop and the move tracker;
// below them, the blocking take behind WinGetMsg, dispatching, the message
// being dispatched, modal loops, and the seam between the pump and FLTK's
// event loop.
#pragma once

#include <functional>

#include "platform/pm_types.h"

// Window handles and their procedures. Client windows and dialogs alike get a
// handle here, so posting, sending and dispatching work the same for both.
// Handles come from one counter (never 0 or HWND_DESKTOP), so no two windows
// share one; a handle taken with a null procedure (a dialog item) is one that
// WinSendMsg hands to the dialog facility's DialogItemMessage.
HWND NewWindowHandle(PFNWP proc);
void ForgetWindowHandle(HWND hwnd);

// Runs FLTK and dispatches queued messages to their window procedures until
// done() is true (checked after every message and every FLTK wake-up) or
// WM_QUIT is taken from the queue; a WM_QUIT taken here is put back for the
// outer loop. Returns false when it stopped on WM_QUIT.
bool PumpMessagesUntil(const std::function<bool()>& done);
// Calls the window procedure of hwnd directly and returns its result.
MRESULT SendToWindow(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);

// How the pump waits for FLTK: Block runs whatever is due (expired timeouts,
// pending X events, redraws) and returns at once if that posted a message,
// else waits for the next event or timeout. Tests install a scripted one.
class EventWaiter {
public:
    virtual ~EventWaiter() = default;
    virtual void Block() = 0;
};
// Installs the waiter the pump uses (nullptr: FLTK's); returns the previous one.
EventWaiter* SetEventWaiter(EventWaiter* waiter);

// A message for hwnd, stamped with the time and the last known pointer position.
QMSG MakeMessage(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
// Appends a message to the thread's queue; WM_TIMER stays coalesced (one pending
// per window and timer id).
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
