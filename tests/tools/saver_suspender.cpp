// SPDX-License-Identifier: MIT
// A client that holds the X server's saver as a video player does: it calls
// XScreenSaverSuspend(True), prints "suspended", and keeps its connection
// until stdin ends ("resume" on a line calls XScreenSaverSuspend(False) first
// and prints "resumed"). With --flush-only it only flushes the request, as a
// player that waits for no reply does: the server then has nothing to send
// to anyone. With --when-told as well it first connects, prints "ready" and
// waits for a line "suspend", so the request can be timed to the moment.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const bool flushOnly = argc > 1 && std::string(argv[1]) == "--flush-only";
    const bool whenTold = argc > 2 && std::string(argv[2]) == "--when-told";
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0;
    if (!display || !XScreenSaverQueryExtension(display, &event, &error))
        return 2;
    std::string line;
    if (whenTold) {
        std::printf("ready\n");
        std::fflush(stdout);
        while (std::getline(std::cin, line) && line != "suspend") {}
    }
    XScreenSaverSuspend(display, True);
    if (flushOnly)
        XFlush(display);
    else
        XSync(display, False);
    std::printf("suspended\n");
    std::fflush(stdout);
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
