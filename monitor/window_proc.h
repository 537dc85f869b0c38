// SPDX-License-Identifier: MIT
// The main window's procedure.
#pragma once

#include "platform/pm_types.h"

MRESULT MainWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
