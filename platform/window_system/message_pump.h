// The thread's message queue on top of FLTK's event loop, shared by the main
// loop (WinGetMsg), the dialog facility's modal loop and the move tracker.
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

// Appends a message to the thread's queue; WM_TIMER stays coalesced (one pending
// per window and timer id).
void PostQueueMessage(const QMSG& qmsg);
// Runs FLTK and dispatches queued messages to their window procedures until
// done() is true (checked after every message and every FLTK wake-up) or
// WM_QUIT is taken from the queue; a WM_QUIT taken here is put back for the
// outer loop. Returns false when it stopped on WM_QUIT.
bool PumpMessagesUntil(const std::function<bool()>& done);
// Calls the window procedure of hwnd directly and returns its result.
MRESULT SendToWindow(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
