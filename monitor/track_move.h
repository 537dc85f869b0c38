// SPDX-License-Identifier: MIT
// Moving the window with the mouse or the keyboard.
#pragma once

#include "platform/pm_types.h"

void TrackMove(HWND hwnd);
