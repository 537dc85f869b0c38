// SPDX-License-Identifier: MIT
// Prints the X server's own screen saver state for the end-to-end tests: "on"
// while it blanks, "off" while it waits, "disabled" when it never will.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "server_saver_state: no display\n");
        return 2;
    }
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    int event = 0, error = 0;
    if (!info || !XScreenSaverQueryExtension(display, &event, &error) ||
        !XScreenSaverQueryInfo(display, DefaultRootWindow(display), info)) {
        std::fprintf(stderr, "server_saver_state: no screen saver extension\n");
        return 2;
    }
    const char* state = info->state == ScreenSaverOn ? "on" : info->state == ScreenSaverOff ? "off" : "disabled";
    std::printf("%s\n", state);
    XFree(info);
    XCloseDisplay(display);
    return 0;
}
