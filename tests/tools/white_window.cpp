// SPDX-License-Identifier: MIT
// Maps a white window over the whole screen and keeps it until killed: with
// "override", an override-redirect one (as a popup menu or a notification),
// otherwise an ordinary one that asks to be kept above the others. With
// "every MS" after it, it raises itself again that often, as a hostile
// program fighting for the top would. The end-to-end tests use it to try to
// show something over a blanked or locked screen.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "white_window: no display\n");
        return 2;
    }
    const bool override = argc > 1 && std::strcmp(argv[1], "override") == 0;
    const long everyMs = argc > 3 && std::strcmp(argv[2], "every") == 0 ? std::atol(argv[3]) : 0;
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = override ? True : False;
    attributes.background_pixel = WhitePixel(display, screen);
    Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, DisplayWidth(display, screen),
                                  DisplayHeight(display, screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel, &attributes);
    XStoreName(display, window, "white");
    if (!override) {
        Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&above), 1);
    }
    XMapRaised(display, window);
    XSync(display, False);
    if (everyMs <= 0)
        pause();
    const timespec pause{everyMs / 1000, (everyMs % 1000) * 1000000L};
    for (;;) {
        nanosleep(&pause, nullptr);
        XRaiseWindow(display, window);
        XSync(display, False);
    }
}
