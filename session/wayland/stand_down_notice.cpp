// SPDX-License-Identifier: MIT
// Why the saver stands down in this Wayland session; see
// session/stand_down_notice.h.
#include "session/stand_down_notice.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "session/idle_compositor.h"

void SayIfSaverStandsDown(std::FILE* err)
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    if (!(display && *display) && !(type && std::strcmp(type, "wayland") == 0))
        return;
    std::string why;
    if (WaylandIdleCompositor()->Connect(1000, &why))
        return;
    std::fprintf(err,
                 "orvane: in this Wayland session the saver stands down: %s; the desktop's own screen blanking "
                 "stays in charge\n",
                 why.c_str());
}
