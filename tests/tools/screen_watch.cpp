// SPDX-License-Identifier: MIT
// Looks at the whole screen every INTERVAL ms for SECONDS and says how many
// looks it took and in how many any pixel was pure white: the end-to-end
// tests' way to catch a desktop (white ground) that shows for a moment,
// faster than a screenshot tool can. Prints "watching" after its first look,
// then "LOOKS WHITE" at the end; exit 2 without a display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool AnyWhite(XImage* image)
{
    if (image->bits_per_pixel == 32) { // the depth-24 screens of the tests, read fast
        for (int y = 0; y < image->height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < image->width; ++x)
                if ((row[x] & 0xffffff) == 0xffffff)
                    return true;
        }
        return false;
    }
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if ((XGetPixel(image, x, y) & 0xffffff) == 0xffffff)
                return true;
    return false;
}

double Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_watch SECONDS INTERVAL_MS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "screen_watch: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes size;
    XGetWindowAttributes(display, root, &size);
    const double end = Now() + std::atof(argv[1]);
    const timespec pause{0, std::atol(argv[2]) * 1000000L};
    int looks = 0, white = 0;
    while (Now() < end) {
        if (XImage* image = XGetImage(display, root, 0, 0, size.width, size.height, AllPlanes, ZPixmap)) {
            white += AnyWhite(image) ? 1 : 0;
            XDestroyImage(image);
            if (++looks == 1) {
                std::puts("watching");
                std::fflush(stdout);
            }
        }
        nanosleep(&pause, nullptr);
    }
    std::printf("%d %d\n", looks, white);
    XCloseDisplay(display);
    return 0;
}
