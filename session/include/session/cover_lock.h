// SPDX-License-Identifier: MIT
// The cover under a screen locker. While a lock holds it, the cover stays
// shown whatever the driving adapter's picture does (input that lights the
// picture goes to the locker), directly beneath the locker's own windows and
// above everything else: a window of any other client that maps or rises
// over it is answered by raising the cover, then the locker's windows, again.
// The locker's windows are those of its process's X clients
// (locker_windows.h). A locker that dies shows the black cover, never the
// desktop. On the library's loop only.
#pragma once

#include <sys/types.h>

void HoldCoverForLock(bool held);
// The locker's process, whose windows may stand over the cover; -1: none.
void CoverLocker(pid_t pid);
// The same for a locker that a copy which ended left running: its windows
// and its grab are already there.
void CoverAdoptedLocker(pid_t pid);
// shown() runs on the loop when a window of the locker's comes up over the
// held cover (nullptr: nobody).
void WatchLockerShown(void (*shown)());
// Read back from the server: the held cover is viewable and nothing but the
// locker's windows stands above it, so every monitor shows one or the other.
bool CoverOnTop();
// While no locker holds the input, the cover takes the keyboard and the
// pointer, so no key or click reaches another program; false when another
// client holds either grab, which X gives no way to take away.
bool CoverTakeInput();
// Lets the grabs go for the locker to take.
void CoverReleaseInput();
