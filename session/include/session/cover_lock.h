// SPDX-License-Identifier: MIT
// The cover under a screen locker. While a lock holds it, the cover stays
// shown whatever the driving adapter's picture does (input that lights the
// picture goes to the locker), and it is no longer raised above what maps
// over it, since that is the locker's window: a locker that dies shows the
// black cover, never the desktop. On the library's loop only.
#pragma once

void HoldCoverForLock(bool held);
// shown() runs on the loop each time another window maps over the cover
// while it is held for a lock (nullptr: nobody).
void WatchLockerShown(void (*shown)());
