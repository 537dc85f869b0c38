// SPDX-License-Identifier: MIT
// The monitors' corners that count (session/corner_rule.h), moved to the
// screen's; see monitor_corners.h. Pure: the listener feeds it, the tests
// feed it layouts.
#include "session/monitor_corners.h"

#include <algorithm>

#include "session/corner_rule.h"

namespace {

int Right(const MonitorArea& m) { return m.x + m.width - 1; }

int Bottom(const MonitorArea& m) { return m.y + m.height - 1; }

} // namespace

RootPoint HookPosition(const std::vector<MonitorArea>& monitors, int screenWidth, int screenHeight, RootPoint pointer)
{
    if (monitors.empty())
        return pointer;
    const int x = pointer.x, y = pointer.y;
    if (!AnyMonitorHolds(monitors, x + 1, y))
        for (const MonitorArea& m : monitors) {
            if (!MonitorHolds(m, x, y) || x != Right(m))
                continue;
            const bool upper = 2 * (y - m.y) < m.height;
            const MonitorCorners corners = CornersThatCount(monitors, m);
            if (upper && corners.topRight)
                return {screenWidth - 1, y - m.y};
            if (!upper && corners.bottomRight)
                return {screenWidth - 1, screenHeight - 1 - (Bottom(m) - y)};
        }
    return {std::min(x, screenWidth - 2), y};
}
