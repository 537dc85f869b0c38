// SPDX-License-Identifier: MIT
// One monitor of the X screen, as the saver host reads it (RandR's monitors,
// Xinerama's heads, or the screen itself) and as `orvane --status` shows it:
// its name and its rectangle in root window pixels.
#pragma once

#include <string>

struct MonitorArea {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
