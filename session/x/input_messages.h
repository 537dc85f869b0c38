// SPDX-License-Identifier: MIT
// The input messages the listener makes of the X server's raw input events:
// keys become WM_CHAR (press and release), X buttons 1, 3 and 2 the buttons 1,
// 2 and 3, the wheel and every further button button 3, pointer motion
// WM_MOUSEMOVE with the position in the bottom-left frame of the screen.
#pragma once

#include "platform/pm_types.h"

// The message for a raw key or button event (XI_RawKeyPress ... XI_RawButtonRelease);
// false for any other event type.
bool KeyOrButtonMessage(int evtype, int detail, ULONG time, QMSG* qmsg);
// WM_MOUSEMOVE for the pointer at root position (rootX, rootY), X's top-left
// frame, on a screen screenHeight pixels high.
QMSG PointerMessage(int rootX, int rootY, int screenHeight, ULONG time);
