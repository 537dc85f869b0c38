// SPDX-License-Identifier: MIT
// The dialog facility: builds FLTK dialogs from DLGTEMPLATE data and runs them
// modally. FltkWindowSystem forwards its dialog operations here.
#pragma once

#include "platform/pm_types.h"

USHORT DialogBox(HWND parent, HWND owner, PFNWP proc, HMODULE module, USHORT id, void* createParams);
BOOL DialogDismiss(HWND dialog, USHORT result);
MRESULT DialogDefaultProc(HWND dialog, USHORT msg, MPARAM mp1, MPARAM mp2);
HWND DialogItemWindow(HWND dialog, USHORT id);
BOOL DialogQueryItemShort(HWND dialog, USHORT id, SHORT* result, BOOL isSigned);
BOOL DialogSetItemShort(HWND dialog, USHORT id, USHORT value, BOOL isSigned);
// Check boxes: BM_QUERYCHECK / BM_SETCHECK sent to an item window.
MRESULT DialogItemMessage(HWND item, USHORT msg, MPARAM mp1, MPARAM mp2);
BOOL DialogSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value);
HDC DialogOpenWindowDC(HWND hwnd);
BOOL DialogQueryCaps(HDC hdc, LONG first, LONG count, LONG* values);
