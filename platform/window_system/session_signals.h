// SPDX-License-Identifier: MIT
// Requests from outside that end the program: SIGTERM and SIGHUP save and
// close in order (WM_SAVEAPPLICATION, then WM_CLOSE to the main window),
// SIGINT closes. The signal handler only writes the signal number into a pipe,
// the one thing it may safely do; FLTK watches the pipe and the messages are
// posted on the main thread.
#pragma once

void WatchSessionSignals();
