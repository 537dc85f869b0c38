// SPDX-License-Identifier: MIT
// What libtessmir.so does when it is loaded into a process: it attaches the
// library's shared data area, so the exports in the program and the hook see
// the same state as every other process that loads the library, and it keeps
// the hook's screen size in step with the screen, and it lets the platform
// read where the countdown stands. The desktop session attaches its cover
// and its holds.
#include "saver_state.h"
#include "session/desktop_session.h"
#include "screen_size.h"
#include "shared_data.h"

__attribute__((constructor)) static void LoadTessmir()
{
    AttachSharedSaverData();
    FollowScreenSize();
    ShareSaverState();
    AttachScreenCover();
    AttachHolds();
}
