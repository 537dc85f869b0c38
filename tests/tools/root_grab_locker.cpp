// SPDX-License-Identifier: MIT
// A locker as xsecurelock is one: it takes the keyboard and pointer grabs on
// the root window, and only MS milliseconds later maps its full-screen
// window, of the colour RRGGBB. Exit 1 when the grabs are taken.
//   root_grab_locker MS RRGGBB
#include <X11/Xlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display || argc != 3) {
        std::fprintf(stderr, "root_grab_locker: usage: root_grab_locker MS RRGGBB, with a display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    if (!keyboard || !pointer) {
        std::fprintf(stderr, "root_grab_locker: the grabs are taken\n");
        return 1;
    }
    XSync(display, False);
    const long ms = std::atol(argv[1]);
    const timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&wait, nullptr);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = std::strtoul(argv[2], nullptr, 16); // a TrueColor screen, as the tests' are
    const Window window = XCreateWindow(display, root, 0, 0, DisplayWidth(display, screen),
                                        DisplayHeight(display, screen), 0, CopyFromParent, InputOutput, CopyFromParent,
                                        CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    for (;;) { // answers the server, so the grabs stay its
        XEvent event;
        XNextEvent(display, &event);
    }
}
