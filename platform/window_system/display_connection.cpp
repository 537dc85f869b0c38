// SPDX-License-Identifier: MIT
// Opening the display and losing it; see display_connection.h.
#include "display_connection.h"

#include <errno.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <FL/Fl.H>
#include <FL/x.H>

#include "startup_atoms.h"

namespace {

// Xlib gives up on the connection after this returns, so it never does: the
// program ends here, before anything touches the dead connection again. The
// profile is written only by explicit saves, each atomic, so nothing is lost.
int LostDisplay(Display*)
{
    std::fprintf(stderr, "%s: lost the connection to the X display\n", program_invocation_short_name);
    _exit(1);
}

}

void OpenDisplayOrExit()
{
    if (fl_display)
        return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        std::fprintf(stderr, "%s: cannot open display %s\n", program_invocation_short_name,
                     *name ? name : "(DISPLAY is not set)");
        std::exit(1);
    }
    InternStartupAtoms(display);
    fl_open_display(display);
    XSetIOErrorHandler(LostDisplay);
}

bool DisplayOpen() { return fl_display != nullptr; }

int ScreenWidth() { return fl_display ? DisplayWidth(fl_display, fl_screen) : 0; }

int ScreenHeight() { return fl_display ? DisplayHeight(fl_display, fl_screen) : 0; }
