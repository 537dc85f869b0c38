// SPDX-License-Identifier: MIT
// The global information segment of the saver host and the one figure in it
// that changes: sgCurrent, 1 while the desktop (the X server's virtual
// terminal) is in the foreground, FOREGROUND_ELSEWHERE while another virtual
// terminal is. A display without a virtual terminal of its own (Xvfb, a nested
// or a remote server) always counts as the foreground.
#pragma once

#include <X11/Xlib.h>

#include "platform/pm_types.h"

constexpr BYTE FOREGROUND_ELSEWHERE = 2;
constexpr BYTE SCREEN_GROUPS = 16; // sgMax
// Below sgMax, so even on version 1.x another terminal never counts as ours.
static_assert(FOREGROUND_ELSEWHERE < SCREEN_GROUPS);

// The segment handed out by DosGetInfoSeg; sgCurrent is stored whole.
GINFOSEG& GlobalInfoSeg();

// Follows the active virtual terminal for one X connection. Fd() is readable
// (POLLPRI) whenever the kernel switches terminals; then call Refresh().
class ForegroundWatch {
public:
    explicit ForegroundWatch(Display* display);
    ~ForegroundWatch();
    ForegroundWatch(const ForegroundWatch&) = delete;
    ForegroundWatch& operator=(const ForegroundWatch&) = delete;

    // Rereads the active terminal and stores sgCurrent.
    void Refresh();
    // -1 when there is nothing to watch.
    int Fd() const { return activeFd_; }

private:
    long serverVt_ = 0; // 0: the display has no virtual terminal here
    int activeFd_ = -1;
};

// sgCurrent for a server on virtual terminal serverVt (0: none) while
// activeVt is the kernel's active one (0: unknown).
BYTE ForegroundGroup(long serverVt, long activeVt);
