// SPDX-License-Identifier: MIT
// A client that holds the X server's saver as a video player does: it calls
// XScreenSaverSuspend(True), prints "suspended", and keeps its connection
// until stdin ends ("resume" on a line calls XScreenSaverSuspend(False) first
// and prints "resumed").
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <iostream>
#include <string>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XScreenSaverSuspend(display, True);
    XSync(display, False);
    std::printf("suspended\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line != "resume")
            continue;
        XScreenSaverSuspend(display, False);
        XSync(display, False);
        std::printf("resumed\n");
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
