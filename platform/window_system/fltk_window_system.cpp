// The window system on FLTK 1.3 and X11: every WindowSystem operation, each
// handed to the module that owns it (the message pump, standard windows,
// timers, painting, tracking, the message box, the dialog facility). Handles
// of the anchor block and the queue are plain tokens: there is one of each.
#include "platform/fltk_window_system.h"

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

class FltkWindows final : public WindowSystem {
public:
    HAB Initialize(ULONG) override
    {
        OpenDisplayOrExit();
        WatchSessionSignals();
        ConnectSessionManager();
        return ANCHOR_BLOCK;
    }
    BOOL Terminate(HAB) override
    {
        DisconnectSessionManager();
        return TRUE;
    }
    HMQ CreateMsgQueue(HAB, SHORT) override { return MESSAGE_QUEUE; }
    BOOL DestroyMsgQueue(HMQ) override
    {
        ClearMessageQueue();
        return TRUE;
    }
    BOOL RegisterClass(HAB, const char* className, PFNWP proc, ULONG, USHORT) override
    {
        if (!className || !proc)
            return FALSE;
        classes_[className] = proc;
        return TRUE;
    }
    HWND CreateStdWindow(HWND, ULONG style, ULONG*, const char* clientClass, const char* title, ULONG, HMODULE, USHORT,
                         HWND* client) override
    {
        const auto registered = clientClass ? classes_.find(clientClass) : classes_.end();
        if (registered == classes_.end()) {
            if (client)
                *client = 0;
            return 0;
        }
        return CreateStandardWindow(registered->second, clientClass, title, (style & WS_VISIBLE) != 0, client);
    }
    BOOL DestroyWindow(HWND hwnd) override { return DestroyStandardWindow(hwnd); }

    BOOL SetWindowPos(HWND hwnd, HWND, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs) override
    {
        return SetStandardWindowPos(hwnd, x, y, cx, cy, fs);
    }
    BOOL QueryWindowPos(HWND hwnd, SWP* swp) override { return QueryStandardWindowPos(hwnd, swp); }
    BOOL QueryWindowRect(HWND hwnd, RECTL* rect) override { return QueryStandardWindowRect(hwnd, rect); }
    BOOL CalcFrameRect(HWND, RECTL* rect, BOOL frameToClient) override
    {
        if (!rect)
            return FALSE;
        *rect = frameToClient ? FrameToClient(*rect) : ClientToFrame(*rect);
        return TRUE;
    }
    LONG QuerySysValue(HWND, SHORT index) override
    {
        switch (index) {
        case SV_CXSCREEN:
            return ScreenWidth();
        case SV_CYSCREEN:
            return ScreenHeight();
        }
        return 0;
    }

    USHORT StartTimer(HAB, HWND hwnd, USHORT id, USHORT milliseconds) override
    {
        return StartWindowTimer(hwnd, id, milliseconds);
    }
    BOOL StopTimer(HAB, HWND hwnd, USHORT id) override { return StopWindowTimer(hwnd, id); }
    USHORT MessageBox(HWND, HWND, const char* text, const char* caption, USHORT, USHORT) override
    {
        return ShowMessageBox(text, caption);
    }

    BOOL GetMsg(HAB, QMSG* qmsg, HWND, USHORT, USHORT) override
    {
        if (!qmsg)
            return FALSE;
        TakeMessage(qmsg);
        return qmsg->msg != WM_QUIT;
    }
    MRESULT DispatchMsg(HAB, QMSG* qmsg) override { return qmsg ? DispatchQueueMessage(*qmsg) : 0; }
    MRESULT DefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) override
    {
        return DefaultWindowProc(hwnd, msg, mp1, mp2);
    }
    // Windows with a procedure take the message themselves; any other handle
    // is a dialog item's, which the dialog facility answers for.
    MRESULT SendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) override
    {
        if (HasWindowProcedure(hwnd))
            return SendToWindow(hwnd, msg, mp1, mp2);
        return DialogItemMessage(hwnd, msg, mp1, mp2);
    }
    // The paint always draws the whole window, so the rectangle does not matter.
    BOOL InvalidateRect(HWND hwnd, const RECTL*, BOOL includeChildren) override
    {
        return InvalidateStandardWindow(hwnd, includeChildren != FALSE);
    }
    // The move is tracked in screen coordinates whichever window is named.
    BOOL TrackRect(HWND, HPS, TRACKINFO* track) override { return TrackRectangle(track); }

    HPS BeginPaint(HWND hwnd, HPS, RECTL* update) override
    {
        if (update && !QueryStandardWindowRect(hwnd, update))
            *update = RECTL{};
        return OpenPresentationSpace(hwnd);
    }
    BOOL EndPaint(HPS hps) override { return ClosePresentationSpace(hps); }
    HPS GetPS(HWND hwnd) override { return OpenPresentationSpace(hwnd); }
    BOOL ReleasePS(HPS hps) override { return ClosePresentationSpace(hps); }
    LONG DrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground, LONG background,
                  USHORT flags) override
    {
        HWND unpainted = 0;
        const LONG drawn = DrawTextIn(hps, length, text, rect, foreground, background, flags, &unpainted);
        if (unpainted)
            InvalidateStandardWindow(unpainted, false);
        return drawn;
    }
    BOOL QueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points) override
    {
        return QueryTextBoxIn(hps, length, text, count, points);
    }

    USHORT DlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams) override
    {
        const USHORT result = DialogBox(parent, owner, proc, module, id, createParams);
        FocusMainClientWindow();
        return result;
    }
    BOOL DismissDlg(HWND dialog, USHORT result) override { return DialogDismiss(dialog, result); }
    MRESULT DefDlgProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM mp2) override
    {
        return DialogDefaultProc(dialog, msg, mp1, mp2);
    }
    HWND WindowFromID(HWND parent, USHORT id) override { return DialogItemWindow(parent, id); }
    BOOL QueryDlgItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned) override
    {
        return DialogQueryItemShort(dialog, id, result, isSigned);
    }
    BOOL SetDlgItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned) override
    {
        return DialogSetItemShort(dialog, id, value, isSigned);
    }
    BOOL SetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value) override
    {
        return DialogSetPresParam(hwnd, id, size, value);
    }
    HDC OpenWindowDC(HWND hwnd) override { return DialogOpenWindowDC(hwnd); }
    BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values) override
    {
        return DialogQueryCaps(hdc, first, count, values);
    }

private:
    std::map<std::string, PFNWP> classes_;
};

}

WindowSystem& FltkWindowSystem()
{
    static FltkWindows windows;
    return windows;
}
