// SPDX-License-Identifier: MIT
// The settings dialog's procedure.
#pragma once

#include "platform/pm_types.h"

MRESULT SettingsDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2);
extern LONG cachedFontRes;
