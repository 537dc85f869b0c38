// SPDX-License-Identifier: MIT
// What libtessmir.so does when it is loaded into a process: it attaches the
// library's shared data area, so the exports in the program and the hook see
// the same state as every other process that loads the library, and it keeps
// the hook's screen size in step with the screen, it lets the session
// read and ask of the countdown by name, and it takes the saver over when it was
// refused the hook and the copy that held it ends. The desktop session
// attaches its seams: the session itself, its choice of the hook's input
// and its cover.
#include "saver_state.h"
#include "screen_size.h"
#include "session/desktop_session.h"
#include "shared_data.h"
#include "takeover.h"

__attribute__((constructor)) static void LoadTessmir()
{
    AttachSharedSaverData();
    FollowScreenSize();
    ShareSaverCalls();
    FollowHookTakeover();
    AttachDesktopSession();
}
