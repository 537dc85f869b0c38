// SPDX-License-Identifier: MIT
// Which right-hand corners of the monitors a pointer comes to rest in: the
// one rule both input sources follow (the X listener for the hook's
// position, the Wayland session for its corner surfaces). A monitor's
// top-right corner counts when no monitor lies to its right, above it nor
// above-right of it; its bottom-right corner when none lies to its right,
// below it nor below-right of it. Anywhere else the pointer passes on to
// the neighbour, so that corner is a way across, not a place to rest.
// Every such corner of every monitor counts, not only the outermost.
#pragma once

#include <vector>

#include "platform/monitor_area.h"

struct MonitorCorners {
    bool topRight = false;
    bool bottomRight = false;
};

// The corners of `monitor` that count among `monitors` (which may hold it
// too; a monitor never stands beside itself). Rectangles in pixels of one
// top-left frame; one of no width or height has no corners and stands
// beside nothing.
MonitorCorners CornersThatCount(const std::vector<MonitorArea>& monitors, const MonitorArea& monitor);

// Whether the pixel (x, y) lies on the monitor, or on any of them.
bool MonitorHolds(const MonitorArea& monitor, int x, int y);
bool AnyMonitorHolds(const std::vector<MonitorArea>& monitors, int x, int y);
