// SPDX-License-Identifier: MIT
// Which windows are the locker's: those whose X client is the locker's
// process or one it started, as the X-Resource extension tells the client's
// process. Never guessed from timing: a window mapped by anyone else while a
// lock holds is a stranger, however soon after the locker it comes.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

// The process of the client that made the window; -1 when the server cannot
// say (no X-Resource, or a client on another machine).
pid_t WindowProcess(Display* display, Window window);
// Whether process is ancestor or one of its descendants (through /proc).
bool ProcessOf(pid_t process, pid_t ancestor);
