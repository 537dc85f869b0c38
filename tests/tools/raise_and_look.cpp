// SPDX-License-Identifier: MIT
// The quickest look a program on the desktop can take past a lock: it maps a
// white override-redirect window over the whole screen, then COUNT times
// raises it and reads the screen's middle pixel in the same breath, before
// anyone can answer the raise, 20 ms apart. Prints "COUNT WHITE": how many
// of those reads were white.
//   raise_and_look COUNT
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display || argc != 2) {
        std::fprintf(stderr, "raise_and_look: usage: raise_and_look COUNT, with a display\n");
        return 2;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, screen);
    const Window window = XCreateWindow(display, root, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    const int count = std::atoi(argv[1]);
    int white = 0;
    const timespec pause{0, 20 * 1000000L};
    for (int i = 0; i < count; ++i) {
        XRaiseWindow(display, window);
        if (XImage* image = XGetImage(display, root, width / 2, height / 2, 1, 1, AllPlanes, ZPixmap)) {
            white += XGetPixel(image, 0, 0) == WhitePixel(display, screen);
            XDestroyImage(image);
        }
        nanosleep(&pause, nullptr);
    }
    std::printf("%d %d\n", count, white);
    return 0;
}
