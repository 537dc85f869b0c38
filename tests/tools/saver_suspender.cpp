// SPDX-License-Identifier: MIT
// A client that holds the X server's saver as a video player does: it calls
// XScreenSaverSuspend(True), prints "suspended", and keeps its connection
// until stdin ends ("resume" on a line calls XScreenSaverSuspend(False) first
// and prints "resumed"). With --flush-only it only flushes the request, as a
// player that waits for no reply does: the server then has nothing to send
// to anyone. With --when-told as well it first connects, prints "ready" and
// waits for a line "suspend", so the request can be timed to the moment.
// Any line "suspend" suspends again; a line "reset" sends ForceScreenSaver
// reset (as `xset s reset` does, but with the connection kept and no reply
// waited for) and prints "reset".
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

Display* display = nullptr;
bool flushOnly = false;

void Say(const char* word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

void Send(bool flush)
{
    if (flush)
        XFlush(display);
    else
        XSync(display, False);
}

void Obey(const std::string& line)
{
    if (line == "suspend") {
        XScreenSaverSuspend(display, True);
        Send(flushOnly);
        Say("suspended");
    } else if (line == "reset") {
        XForceScreenSaver(display, ScreenSaverReset);
        Send(flushOnly);
        Say("reset");
    } else if (line == "resume") {
        XScreenSaverSuspend(display, False);
        Send(false);
        Say("resumed");
    }
}

} // namespace

int main(int argc, char** argv)
{
    flushOnly = argc > 1 && std::string(argv[1]) == "--flush-only";
    const bool whenTold = argc > 2 && std::string(argv[2]) == "--when-told";
    display = XOpenDisplay(nullptr);
    int event = 0, error = 0;
    if (!display || !XScreenSaverQueryExtension(display, &event, &error))
        return 2;
    if (whenTold)
        Say("ready");
    else
        Obey("suspend");
    std::string line;
    while (std::getline(std::cin, line))
        Obey(line);
    XCloseDisplay(display);
    return 0;
}
