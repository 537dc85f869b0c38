// SPDX-License-Identifier: MIT
// The standard window: a top-level X window without title bar that draws its
// own thin dialog-style border (the frame) around a child X window (the
// client), each with a window handle. Positions are the program's: the frame's
// lower-left corner on the screen, y growing upward. The frame is shown once
// it is visible and has a size, so it never flashes up empty.
#pragma once

#include "platform/pm_types.h"

HWND CreateStandardWindow(PFNWP clientProc, const char* className, const char* title, bool visible, HWND* client);
bool DestroyStandardWindow(HWND hwnd);
bool SetStandardWindowPos(HWND hwnd, SHORT x, SHORT y, SHORT cx, SHORT cy, USHORT fs);
bool QueryStandardWindowPos(HWND hwnd, SWP* swp);
bool QueryStandardWindowRect(HWND hwnd, RECTL* rect);
bool InvalidateStandardWindow(HWND hwnd, bool includeChildren);
// The client of the newest standard window (0 when there is none): where
// requests from outside the program (signals, the session manager) go.
HWND MainClientWindow();
// Gives the main client the keyboard again, after a modal loop had it.
void FocusMainClientWindow();
