// SPDX-License-Identifier: MIT
// The corners that count (session/corner_rule.h). Pure: both input
// sources feed it, the tests feed it layouts.
#include "session/corner_rule.h"

#include <algorithm>

namespace {

// The pointer stops at the corner pixel (x, y) when no monitor lies to its
// right, nor beyond it vertically (step -1 above, +1 below), nor diagonally.
bool Rests(const std::vector<MonitorArea>& monitors, int x, int y, int step)
{
    return !AnyMonitorHolds(monitors, x + 1, y) && !AnyMonitorHolds(monitors, x, y + step) &&
           !AnyMonitorHolds(monitors, x + 1, y + step);
}

} // namespace

MonitorCorners CornersThatCount(const std::vector<MonitorArea>& monitors, const MonitorArea& monitor)
{
    if (monitor.width <= 0 || monitor.height <= 0)
        return {};
    const int right = monitor.x + monitor.width - 1;
    const int bottom = monitor.y + monitor.height - 1;
    return {Rests(monitors, right, monitor.y, -1), Rests(monitors, right, bottom, 1)};
}

bool MonitorHolds(const MonitorArea& monitor, int x, int y)
{
    return x >= monitor.x && x < monitor.x + monitor.width && y >= monitor.y && y < monitor.y + monitor.height;
}

bool AnyMonitorHolds(const std::vector<MonitorArea>& monitors, int x, int y)
{
    return std::any_of(monitors.begin(), monitors.end(), [=](const MonitorArea& m) { return MonitorHolds(m, x, y); });
}
