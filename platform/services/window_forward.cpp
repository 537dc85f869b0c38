// Forwards every window-system call to the installed WindowSystem.
#include "platform/pm_window.h"

namespace {
// Null until SetWindowSystem runs, and the forwarders below dereference it unchecked, so a system
// must be installed before the first call to one of them. The pointer is borrowed: nothing here
// deletes the object, which must outlive its use.
WindowSystem* installed = nullptr;
}

// Hands back the system it replaces, null the first time, so a caller can install its own for a
// while and then restore the old one by passing the result in again.
WindowSystem* SetWindowSystem(WindowSystem* system)
{
    WindowSystem* previous = installed;
    installed = system;
    return previous;
}

HAB WinInitialize(ULONG options) { return installed->Initialize(options); }
BOOL WinTerminate(HAB hab) { return installed->Terminate(hab); }
HMQ WinCreateMsgQueue(HAB hab, SHORT size) { return installed->CreateMsgQueue(hab, size); }
BOOL WinDestroyMsgQueue(HMQ hmq) { return installed->DestroyMsgQueue(hmq); }
BOOL WinRegisterClass(HAB hab, const char* className, PFNWP proc, ULONG style, USHORT windowWords)
{
    return installed->RegisterClass(hab, className, proc, style, windowWords);
}
HWND WinCreateStdWindow(HWND parent, ULONG style, ULONG* createFlags, const char* clientClass, const char* title,
                        ULONG clientStyle, HMODULE module, USHORT id, HWND* client)
{
    return installed->CreateStdWindow(parent, style, createFlags, clientClass, title, clientStyle, module, id, client);
}
BOOL WinDestroyWindow(HWND hwnd) { return installed->DestroyWindow(hwnd); }
BOOL WinSetWindowPos(HWND hwnd, HWND behind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs)
{
    return installed->SetWindowPos(hwnd, behind, x, y, cx, cy, fs);
}
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp) { return installed->QueryWindowPos(hwnd, swp); }
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect) { return installed->QueryWindowRect(hwnd, rect); }
BOOL WinCalcFrameRect(HWND frame, RECTL* rect, BOOL frameToClient)
{
    return installed->CalcFrameRect(frame, rect, frameToClient);
}
LONG WinQuerySysValue(HWND desktop, SHORT index) { return installed->QuerySysValue(desktop, index); }
// In the FLTK timers, id 0 starts nothing and returns 0, a period of 0 becomes 1 ms, and starting
// a running hwnd and id pair again re-arms that timer instead of adding a second.
USHORT WinStartTimer(HAB hab, HWND hwnd, USHORT id, USHORT milliseconds)
{
    return installed->StartTimer(hab, hwnd, id, milliseconds);
}
BOOL WinStopTimer(HAB hab, HWND hwnd, USHORT id) { return installed->StopTimer(hab, hwnd, id); }
USHORT WinMessageBox(HWND parent, HWND owner, const char* text, const char* caption, USHORT id, USHORT style)
{
    return installed->MessageBox(parent, owner, text, caption, id, style);
}
BOOL WinGetMsg(HAB hab, QMSG* qmsg, HWND filter, USHORT first, USHORT last)
{
    return installed->GetMsg(hab, qmsg, filter, first, last);
}
MRESULT WinDispatchMsg(HAB hab, QMSG* qmsg) { return installed->DispatchMsg(hab, qmsg); }
MRESULT WinDefWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return installed->DefWindowProc(hwnd, msg, mp1, mp2);
}
MRESULT WinSendMsg(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2) { return installed->SendMsg(hwnd, msg, mp1, mp2); }
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren)
{
    return installed->InvalidateRect(hwnd, rect, includeChildren);
}
BOOL WinTrackRect(HWND hwnd, HPS hps, TRACKINFO* track) { return installed->TrackRect(hwnd, hps, track); }
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update) { return installed->BeginPaint(hwnd, hps, update); }
BOOL WinEndPaint(HPS hps) { return installed->EndPaint(hps); }
HPS WinGetPS(HWND hwnd) { return installed->GetPS(hwnd); }
BOOL WinReleasePS(HPS hps) { return installed->ReleasePS(hps); }
LONG WinDrawText(HPS hps, LONG length, const char* text, RECTL* rect, LONG foreground, LONG background, USHORT flags)
{
    return installed->DrawText(hps, length, text, rect, foreground, background, flags);
}
BOOL GpiQueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points)
{
    return installed->QueryTextBox(hps, length, text, count, points);
}
// The FLTK dialog facility returns from this only once the dialog is over, and the dialog's
// procedure calls back through these functions meanwhile. Each call reads the installed pointer
// afresh, so swapping systems while a dialog is open would send its dismissal to a system that
// does not know it.
USHORT WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams)
{
    return installed->DlgBox(parent, owner, proc, module, id, createParams);
}
// In the FLTK facility this hides the dialog and records the result; WinDlgBox returns that result
// after its message pump has seen the dismissal.
BOOL WinDismissDlg(HWND dialog, USHORT result) { return installed->DismissDlg(dialog, result); }
MRESULT WinDefDlgProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return installed->DefDlgProc(dialog, msg, mp1, mp2);
}
HWND WinWindowFromID(HWND parent, USHORT id) { return installed->WindowFromID(parent, id); }
// A FALSE return does not imply an untouched result: the FLTK facility zeroes it before looking up
// the item, and stores the number it could read even when the text is not a clean one.
BOOL WinQueryDlgItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned)
{
    return installed->QueryDlgItemShort(dialog, id, result, isSigned);
}
BOOL WinSetDlgItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned)
{
    return installed->SetDlgItemShort(dialog, id, value, isSigned);
}
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value)
{
    return installed->SetPresParam(hwnd, id, size, value);
}
HDC WinOpenWindowDC(HWND hwnd) { return installed->OpenWindowDC(hwnd); }
// The member keeps its Dev prefix, unlike the others, and the call through the pointer is what
// stops this from recursing. Values needs room for count entries: first 38 with count 1 writes the
// vertical font resolution to values[0].
BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values)
{
    return installed->DevQueryCaps(hdc, first, count, values);
}
