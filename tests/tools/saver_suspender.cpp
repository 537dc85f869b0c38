// SPDX-License-Identifier: MIT
// A client that holds the X server's saver as a video player does: it calls
// XScreenSaverSuspend(True), prints "suspended", and keeps its connection
// until stdin ends ("resume" on a line calls XScreenSaverSuspend(False) first
// and prints "resumed"). With --flush-only it only flushes the request, as a
// player that waits for no reply does: the server then has nothing to send
// to anyone.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const bool flushOnly = argc > 1 && std::string(argv[1]) == "--flush-only";
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XScreenSaverSuspend(display, True);
    if (flushOnly)
        XFlush(display);
    else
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
