// Tells the thread of the holds that the cover has just been shown or taken
// away, so that it can say so on the bus at once instead of looking every
// second: a process-wide eventfd, made on first use.
#pragma once

// Safe from any thread.
void SignalScreenDarkChanged();
// Turns readable after a signal; -1 when no descriptor could be made.
int ScreenDarkChangedFd();
// Empties it again.
void TakeScreenDarkChanged();
