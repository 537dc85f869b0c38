// SPDX-License-Identifier: MIT
// Window, message, timer, painting, tracking and dialog services: the
// Win*/Gpi*/Dev* calls the program makes. Each is defined once, on FLTK and X11
// (platform/window_system); the program's unit tests link the recording fake
// (tests/fakes/monitor) in its place.
#pragma once

#include "platform/pm_dialog_template.h"
#include "platform/pm_types.h"

HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, SHORT size);
BOOL WinDestroyMsgQueue(HMQ hmq);
BOOL WinRegisterClass(HAB hab, const char* className, PFNWP proc, ULONG style, USHORT windowWords);
HWND WinCreateStdWindow(HWND parent, ULONG style, ULONG* createFlags, const char* clientClass, const char* title,
                        ULONG clientStyle, HMODULE module, USHORT id, HWND* client);
BOOL WinDestroyWindow(HWND hwnd);
// Position and size are 16 bits wide while RECTL edges are 32, so a width computed from a
// rectangle must fit a SHORT: 40000 would arrive as -25536.
BOOL WinSetWindowPos(HWND hwnd, HWND behind, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
// Converts the rectangle in place, so a caller that needs both the frame and the client rectangle
// keeps a copy first.
BOOL WinCalcFrameRect(HWND frame, RECTL* rect, BOOL frameToClient);
LONG WinQuerySysValue(HWND desktop, SHORT index);
// The 16-bit period ends at 65535 ms; 70000 would be cut to 4464, so a longer wait has to be
// counted over several ticks.
USHORT WinStartTimer(HAB hab, HWND hwnd, USHORT id, USHORT milliseconds);
BOOL WinStopTimer(HAB hab, HWND hwnd, USHORT id);
USHORT WinMessageBox(HWND parent, HWND owner, const char* text, const char* caption, USHORT id, USHORT style);
// Returns FALSE on taking WM_QUIT, which is what ends a get-and-dispatch loop.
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
// The array must hold count points; TXTBOX_COUNT (5) covers the four corners and the TXTBOX_CONCAT
// point, indexed by the TXTBOX_ constants.
BOOL GpiQueryTextBox(HPS hps, LONG length, const char* text, LONG count, POINTL* points);
USHORT WinDlgBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams);
BOOL WinDismissDlg(HWND dialog, USHORT result);
MRESULT WinDefDlgProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM mp2);
HWND WinWindowFromID(HWND parent, USHORT id);
BOOL WinQueryDlgItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned);
// A negative number travels as its 16-bit pattern: -5 arrives as 65531, and isSigned tells the two
// readings apart.
BOOL WinSetDlgItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned);
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value);
HDC WinOpenWindowDC(HWND hwnd);
BOOL DevQueryCaps(HDC hdc, LONG first, LONG count, LONG* values);
