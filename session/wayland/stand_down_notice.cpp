// SPDX-License-Identifier: MIT
// Why the saver stands down in this Wayland session; see
// session/stand_down_notice.h.
#include "session/stand_down_notice.h"

#include <string>

#include "session/idle_compositor.h"
#include "session/wayland_sign.h"

void SayIfSaverStandsDown(std::FILE* err)
{
    if (!WaylandSign())
        return;
    std::string why;
    if (WaylandIdleCompositor()->Connect(1000, &why))
        return;
    std::fprintf(err,
                 "orvane: in this Wayland session the saver stands down: %s; the desktop's own screen blanking "
                 "stays in charge\n",
                 why.c_str());
}
