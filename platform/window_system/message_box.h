// SPDX-License-Identifier: MIT
// WinMessageBox: a small modal box with the caption as its title, an
// exclamation icon, the text and one OK button. The thread's queue keeps
// flowing while it is open.
#pragma once

#include "platform/pm_types.h"

// Returns the id of the button that ended the box (1, OK), also when Esc or
// the window manager closed it.
USHORT ShowMessageBox(const char* text, const char* caption);
