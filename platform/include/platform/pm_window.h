// Window, message, timer, painting, tracking and dialog services. The program
// calls the Win*/Gpi*/Dev* functions below; each forwards to the installed
// WindowSystem. The real one runs on FLTK and X11 (platform/window_system), tests
// install a recording fake.
#pragma once

#include "platform/pm_dialog_template.h"
#include "platform/pm_types.h"

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual HAB Initialize(ULONG options) = 0;
    virtual BOOL Terminate(HAB hab) = 0;
    virtual HMQ CreateMsgQueue(HAB hab, SHORT size) = 0;
    virtual BOOL DestroyMsgQueue(HMQ hmq) = 0;
    virtual BOOL RegisterClass(HAB hab, const char* className, PFNWP proc, ULONG style, USHORT windowWords) = 0;
    virtual HWND CreateStdWindow(HWND parent, ULONG style, ULONG* createFlags, const char* clientClass,
                                 const char* title, ULONG clientStyle, HMODULE module, USHORT id, HWND* client) = 0;
    virtual BOOL DestroyWindow(HWND hwnd) = 0;

    virtual BOOL SetWindowPos(HWND hwnd, HWND behind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs) = 0;
    virtual BOOL QueryWindowPos(HWND hwnd, SWP* swp) = 0;
    virtual BOOL QueryWindowRect(HWND hwnd, RECTL* rect) = 0;
    virtual BOOL CalcFrameRect(HWND frame, RECTL* rect, BOOL frameToClient) = 0;
    virtual LONG QuerySysValue(HWND desktop, SHORT index) = 0;

    virtual USHORT StartTimer(HAB hab, HWND hwnd, USHORT id, USHORT milliseconds) = 0;
    virtual BOOL StopTimer(HAB hab, HWND hwnd, USHORT id) = 0;
    virtual USHORT MessageBox(HWND parent, HWND owner, const char* text, const char* caption, USHORT id,
                              USHORT style) = 0;

    virtual BOOL GetMsg(HAB hab, QMSG* qmsg, HWND filter, USHORT first, USHORT last) = 0;
    virtual MRESULT DispatchMsg(HAB hab, QMSG* qmsg) = 0;
    virtual MRESULT DefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) = 0;
    virtual MRESULT SendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) = 0;
    virtual BOOL InvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren) = 0;
    virtual BOOL TrackRect(HWND hwnd, HPS hps, TRACKINFO* track) = 0;

    virtual HPS BeginPaint(HWND hwnd, HPS hps, RECTL* update) = 0;
    virtual BOOL EndPaint(HPS hps) = 0;
    virtual HPS GetPS(HWND hwnd) = 0;
    virtual BOOL ReleasePS(HPS hps) = 0;
    virtual LONG DrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground, LONG background,
                          USHORT flags) = 0;
    virtual BOOL QueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points) = 0;

    virtual USHORT DlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams) = 0;
    virtual BOOL DismissDlg(HWND dialog, USHORT result) = 0;
    virtual MRESULT DefDlgProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM mp2) = 0;
    virtual HWND WindowFromID(HWND parent, USHORT id) = 0;
    virtual BOOL QueryDlgItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned) = 0;
    virtual BOOL SetDlgItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned) = 0;
    virtual BOOL SetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value) = 0;
    virtual HDC OpenWindowDC(HWND hwnd) = 0;
    virtual BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values) = 0;
};

// Installs the window system every Win* call forwards to; returns the previous one.
WindowSystem* SetWindowSystem(WindowSystem* system);

HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, SHORT size);
BOOL WinDestroyMsgQueue(HMQ hmq);
BOOL WinRegisterClass(HAB hab, const char* className, PFNWP proc, ULONG style, USHORT windowWords);
HWND WinCreateStdWindow(HWND parent, ULONG style, ULONG* createFlags, const char* clientClass, const char* title,
                        ULONG clientStyle, HMODULE module, USHORT id, HWND* client);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinSetWindowPos(HWND hwnd, HWND behind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
BOOL WinCalcFrameRect(HWND frame, RECTL* rect, BOOL frameToClient);
LONG WinQuerySysValue(HWND desktop, SHORT index);
USHORT WinStartTimer(HAB hab, HWND hwnd, USHORT id, USHORT milliseconds);
BOOL WinStopTimer(HAB hab, HWND hwnd, USHORT id);
USHORT WinMessageBox(HWND parent, HWND owner, const char* text, const char* caption, USHORT id, USHORT style);
BOOL WinGetMsg(HAB hab, QMSG* qmsg, HWND filter, USHORT first, USHORT last);
MRESULT WinDispatchMsg(HAB hab, QMSG* qmsg);
MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);
BOOL WinTrackRect(HWND hwnd, HPS hps, TRACKINFO* track);
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
LONG WinDrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground, LONG background, USHORT flags);
BOOL GpiQueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points);
USHORT WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams);
BOOL WinDismissDlg(HWND dialog, USHORT result);
MRESULT WinDefDlgProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM mp2);
HWND WinWindowFromID(HWND parent, USHORT id);
BOOL WinQueryDlgItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned);
BOOL WinSetDlgItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned);
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value);
HDC WinOpenWindowDC(HWND hwnd);
BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values);
