// SPDX-License-Identifier: MIT
// SaverInputHook: the system-wide input hook that INSTALLSAVER registers.
#pragma once

#include "platform/pm_types.h"

// Sees every input message before it is delivered: activity reloads the
// countdown and restores the screen, the top-right corner blanks, the
// bottom-right corner holds the countdown. Always FALSE: the message goes on
// unchanged.
BOOL SaverInputHook(HAB hab, QMSG* qmsg, USHORT fs);

// What a key does: the countdown restarts, and a dark screen is restored.
void UserActivity();
