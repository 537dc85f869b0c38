// SPDX-License-Identifier: MIT
// The window system on FLTK 1.3 and X11: every Win*/Gpi*/Dev* call of
// pm_window.h, each handed to the module that owns it (the message pump, standard windows,
// timers, painting, tracking, the message box, the dialog facility). Handles
// of the anchor block and the queue are plain tokens: there is one of each.
#include "platform/pm_window.h"

#include <map>
#include <string>

#include "dialog_facility.h"
#include "display_connection.h"
#include "frame_window.h"
#include "message_box.h"
#include "message_pump.h"
#include "painting.h"
#include "session_manager.h"
#include "session_signals.h"
#include "timers.h"
#include "track_rect.h"
#include "window_geometry.h"

namespace {

constexpr HAB ANCHOR_BLOCK = 1;
constexpr HMQ MESSAGE_QUEUE = 1;

// The registered window classes by name.
std::map<std::string, PFNWP> classes;

} // namespace

HAB WinInitialize(ULONG)
{
    // Returns only with a display open, so the steps after it run with a connection in place and
    // the caller always gets a non-zero handle.
    OpenDisplayOrExit();
    WatchSessionSignals();
    ConnectSessionManager();
    return ANCHOR_BLOCK;
}
BOOL WinTerminate(HAB)
{
    DisconnectSessionManager();
    return TRUE;
}
HMQ WinCreateMsgQueue(HAB, SHORT) { return MESSAGE_QUEUE; }
BOOL WinDestroyMsgQueue(HMQ)
{
    ClearMessageQueue();
    return TRUE;
}
BOOL WinRegisterClass(HAB, const char* className, PFNWP proc, ULONG, USHORT)
{
    if (!className || !proc)
        return FALSE;
    // The name is copied into the map, so the caller's string may go away afterwards. Registering
    // a name again replaces its procedure for later lookups.
    classes[className] = proc;
    return TRUE;
}
HWND WinCreateStdWindow(HWND, ULONG style, ULONG*, const char* clientClass, const char* title, ULONG, HMODULE, USHORT,
                     HWND* client)
{
    // A null class name is treated like an unregistered one: no window is created and the result
    // is 0.
    const auto registered = clientClass ? classes.find(clientClass) : classes.end();
    if (registered == classes.end()) {
        // Cleared so that a caller who looks only at the client handle does not read an unset
        // value.
        if (client)
            *client = 0;
        return 0;
    }
    // Of the style bits only WS_VISIBLE has an effect; the parent, the frame flags and the
    // resource arguments are not used.
    return CreateStandardWindow(registered->second, clientClass, title, (style & WS_VISIBLE) != 0, client);
}
BOOL WinDestroyWindow(HWND hwnd) { return DestroyStandardWindow(hwnd); }

BOOL WinSetWindowPos(HWND hwnd, HWND, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs)
{
    // The second handle, the place in the stacking order, is not passed on; only position, size
    // and the flags are.
    return SetStandardWindowPos(hwnd, x, y, cx, cy, fs);
}
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp) { return QueryStandardWindowPos(hwnd, swp); }
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect) { return QueryStandardWindowRect(hwnd, rect); }
BOOL WinCalcFrameRect(HWND, RECTL* rect, BOOL frameToClient)
{
    // The rectangle is both input and result: it is converted in place, to the client area when
    // frameToClient is set and to the enclosing frame otherwise.
    if (!rect)
        return FALSE;
    *rect = frameToClient ? FrameToClient(*rect) : ClientToFrame(*rect);
    return TRUE;
}
LONG WinQuerySysValue(HWND, SHORT index)
{
    switch (index) {
    case SV_CXSCREEN:
        return ScreenWidth();
    case SV_CYSCREEN:
        return ScreenHeight();
    }
    // An index other than the two screen sizes reads 0, the same figure the sizes themselves give
    // while no display is open.
    return 0;
}

USHORT WinStartTimer(HAB, HWND hwnd, USHORT id, USHORT milliseconds)
{
    return StartWindowTimer(hwnd, id, milliseconds);
}
BOOL WinStopTimer(HAB, HWND hwnd, USHORT id) { return StopWindowTimer(hwnd, id); }
USHORT WinMessageBox(HWND, HWND, const char* text, const char* caption, USHORT, USHORT)
{
    // Only the two texts are passed on, so the style argument does not change the box.
    return ShowMessageBox(text, caption);
}

BOOL WinGetMsg(HAB, QMSG* qmsg, HWND, USHORT, USHORT)
{
    // FALSE is also the answer to WM_QUIT, so a loop that runs while this call is true ends on a
    // null pointer too.
    if (!qmsg)
        return FALSE;
    // The window and message range arguments do not filter: whatever message is taken is handed
    // out. WM_QUIT is stored in qmsg as well before the result turns FALSE.
    TakeMessage(qmsg);
    return qmsg->msg != WM_QUIT;
}
MRESULT WinDispatchMsg(HAB, QMSG* qmsg) { return qmsg ? DispatchQueueMessage(*qmsg) : 0; }
MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return DefaultWindowProc(hwnd, msg, mp1, mp2);
}
// Windows with a procedure take the message themselves; any other handle
// is a dialog item's, which the dialog facility answers for.
MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    if (HasWindowProcedure(hwnd))
        return SendToWindow(hwnd, msg, mp1, mp2);
    return DialogItemMessage(hwnd, msg, mp1, mp2);
}
// The paint always draws the whole window, so the rectangle does not matter.
BOOL WinInvalidateRect(HWND hwnd, const RECTL*, BOOL includeChildren)
{
    return InvalidateStandardWindow(hwnd, includeChildren != FALSE);
}
// The move is tracked in screen coordinates whichever window is named.
BOOL WinTrackRect(HWND, HPS, TRACKINFO* track) { return TrackRectangle(track); }

HPS WinBeginPaint(HWND hwnd, HPS, RECTL* update)
{
    // The caller is given the rectangle of the whole window, not just a damaged part, or an empty
    // one when the query fails, so update is filled either way. The presentation space passed in
    // is ignored; a new one is opened just as in WinGetPS, and both are closed through
    // ClosePresentationSpace.
    if (update && !QueryStandardWindowRect(hwnd, update))
        *update = RECTL{};
    return OpenPresentationSpace(hwnd);
}
BOOL WinEndPaint(HPS hps) { return ClosePresentationSpace(hps); }
HPS WinGetPS(HWND hwnd) { return OpenPresentationSpace(hwnd); }
BOOL WinReleasePS(HPS hps) { return ClosePresentationSpace(hps); }
LONG WinDrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground, LONG background,
              USHORT flags)
{
    // Stays 0 unless DrawTextIn names a window here. That window is then invalidated without its
    // children, after the drawing call has finished, and the caller still gets the drawing call's
    // own result.
    HWND unpainted = 0;
    const LONG drawn = DrawTextIn(hps, length, text, rect, foreground, background, flags, &unpainted);
    if (unpainted)
        InvalidateStandardWindow(unpainted, false);
    return drawn;
}
BOOL GpiQueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points)
{
    return QueryTextBoxIn(hps, length, text, count, points);
}

USHORT WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams)
{
    // The result is kept while the focus moves to the main client window. That step comes after
    // DialogBox has returned and runs whatever the result was.
    const USHORT result = DialogBox(parent, owner, proc, module, id, createParams);
    FocusMainClientWindow();
    return result;
}
BOOL WinDismissDlg(HWND dialog, USHORT result) { return DialogDismiss(dialog, result); }
MRESULT WinDefDlgProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return DialogDefaultProc(dialog, msg, mp1, mp2);
}
HWND WinWindowFromID(HWND parent, USHORT id) { return DialogItemWindow(parent, id); }
BOOL WinQueryDlgItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned)
{
    return DialogQueryItemShort(dialog, id, result, isSigned);
}
BOOL WinSetDlgItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned)
{
    return DialogSetItemShort(dialog, id, value, isSigned);
}
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    // The handle goes straight to the dialog facility, without the window procedure test that
    // WinSendMsg makes first.
    return DialogSetPresParam(hwnd, id, size, value);
}
HDC WinOpenWindowDC(HWND hwnd) { return DialogOpenWindowDC(hwnd); }
BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values)
{
    // Device contexts come from the dialog facility through WinOpenWindowDC, so their capabilities
    // are asked of it too.
    return DialogQueryCaps(hdc, first, count, values);
}
