// SPDX-License-Identifier: MIT
// Window timers. Each tick posts WM_TIMER (mp1 = the timer id) to the timer's
// window; the queue keeps at most one of them waiting. A period of whole
// seconds ticks at the turn of a wall-clock second (wall_clock_alarm.h), any
// other period counts from the start.
#pragma once

#include "platform/pm_types.h"

// Starts, or restarts with the new period, timer id of hwnd. Returns the id,
// or 0 when id is 0 (a timer needs an id of its own).
USHORT StartWindowTimer(HWND hwnd, USHORT id, USHORT milliseconds);
bool StopWindowTimer(HWND hwnd, USHORT id);
void StopWindowTimers(HWND hwnd);
