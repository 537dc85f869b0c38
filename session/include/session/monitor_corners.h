// SPDX-License-Identifier: MIT
// Where the hook sees the pointer on a screen of several monitors. The hook
// knows one rectangle, the screen's, and finds its hot corners in the
// screen's right-most column; the X server keeps the pointer on the
// monitors, so those pixels may lie on none of them. A pointer in the
// right-most column of a monitor that nothing lies beyond on the right is
// reported in the screen's right-most column at the same distance from the
// screen's top (upper half of the monitor) or bottom (lower half), when that
// monitor's corner on that side is one that counts (session/corner_rule.h).
// Any other pixel is reported where it is, but never in the screen's
// right-most column, so a pixel that is no corner never lands in one. With
// one monitor covering the screen every position stays as it is.
#pragma once

#include <vector>

#include "platform/monitor_area.h"

struct RootPoint {
    int x = 0;
    int y = 0;
};

// The pointer and the result in root window pixels, X's top-left frame, on a
// screen of screenWidth x screenHeight. No monitors: the pointer as it is.
RootPoint HookPosition(const std::vector<MonitorArea>& monitors, int screenWidth, int screenHeight, RootPoint pointer);
