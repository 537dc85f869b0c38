// SPDX-License-Identifier: MIT
// The system-wide input hook is one per display: the first process to set it
// holds a lock on a file named for the display in the user's runtime folder
// for as long as the hook stays set. Another process on that display is told
// no, and says so once on stderr, so that its countdown never runs beside the
// first one's. The lock goes with the process, however it ends, so a process
// told no may try again to take the hook over. A claim file that cannot be
// opened or locked (a folder in its place, a full runtime folder) counts as
// held by another: the process says why and goes on trying, so two savers
// never run on one display.
#pragma once

// True when this process now holds the display's hook (or already did).
bool ClaimDisplayHook();
// The same, saying nothing when refused: a process waiting to take the hook
// over tries again and again, and said so at its first try.
bool RetryDisplayHook();
void ReleaseDisplayHook();
