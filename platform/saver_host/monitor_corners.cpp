// SPDX-License-Identifier: MIT
// The monitors' reachable corners, moved to the screen's; see
// monitor_corners.h. Pure: the listener feeds it, the tests feed it layouts.
#include "monitor_corners.h"

#include <algorithm>

namespace {

int Right(const MonitorArea& m) { return m.x + m.width - 1; }

int Bottom(const MonitorArea& m) { return m.y + m.height - 1; }

bool Contains(const MonitorArea& m, int x, int y) { return x >= m.x && x <= Right(m) && y >= m.y && y <= Bottom(m); }

bool OnAny(const std::vector<MonitorArea>& monitors, int x, int y)
{
    return std::any_of(monitors.begin(), monitors.end(), [=](const MonitorArea& m) { return Contains(m, x, y); });
}

// The pointer stops at the corner pixel (x, y) when no monitor lies to its
// right, nor beyond it vertically (step -1 above, +1 below), nor diagonally.
bool Reachable(const std::vector<MonitorArea>& monitors, int x, int y, int step)
{
    return !OnAny(monitors, x + 1, y) && !OnAny(monitors, x, y + step) && !OnAny(monitors, x + 1, y + step);
}

} // namespace

RootPoint HookPosition(const std::vector<MonitorArea>& monitors, int screenWidth, int screenHeight, RootPoint pointer)
{
    if (monitors.empty())
        return pointer;
    const int x = pointer.x, y = pointer.y;
    if (!OnAny(monitors, x + 1, y))
        for (const MonitorArea& m : monitors) {
            if (!Contains(m, x, y) || x != Right(m))
                continue;
            const bool upper = 2 * (y - m.y) < m.height;
            if (upper && Reachable(monitors, x, m.y, -1))
                return {screenWidth - 1, y - m.y};
            if (!upper && Reachable(monitors, x, Bottom(m), 1))
                return {screenWidth - 1, screenHeight - 1 - (Bottom(m) - y)};
        }
    return {std::min(x, screenWidth - 2), y};
}
