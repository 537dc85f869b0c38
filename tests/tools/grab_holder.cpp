// SPDX-License-Identifier: MIT
// Holds the keyboard and pointer grabs until killed, as an open menu, a game
// or a remote-desktop viewer does: no other client can take them meanwhile.
// Prints "grabbed" once it holds both; exit 1 when it cannot take them.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "grab_holder: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window = XCreateWindow(display, root, 0, 0, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                        CWOverrideRedirect, &attributes);
    XMapRaised(display, window);
    XSync(display, False);
    const bool keyboard = XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
        GrabSuccess;
    const bool pointer = XGrabPointer(display, window, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    if (!keyboard || !pointer) {
        std::fprintf(stderr, "grab_holder: the grabs are taken\n");
        return 1;
    }
    std::puts("grabbed");
    std::fflush(stdout);
    for (;;) { // answers the server, so the grabs stay its
        XEvent event;
        XNextEvent(display, &event);
    }
}
