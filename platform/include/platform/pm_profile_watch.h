// SPDX-License-Identifier: MIT
// Watching the user profile for changes made while the program runs: an edit
// by hand, or a save of another copy. Defined once, on inotify and the window
// system's event loop (platform/window_system); the program's unit tests link
// the recording fake in its place.
#pragma once

#include "platform/pm_types.h"

typedef void (*PFNPROFILECHANGED)();

// From now on, changed runs on the thread of the message loop once a burst of
// writes to the profile has settled (within a second of the last), when the
// file's text is new: not the program's own last save, and not one already
// seen. A file with a line that does not read is refused with one line on
// standard error naming it, and changed does not run. FALSE when the profile's
// folder cannot be watched, or for a handle other than HINI_USERPROFILE.
BOOL PrfWatchProfile(HINI ini, PFNPROFILECHANGED changed);
