// SPDX-License-Identifier: MIT
// Whether the session is Wayland's; see wayland_session.h.
#include "wayland_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool said = false;

} // namespace

const char* WaylandSign()
{
    if (const char* display = std::getenv("WAYLAND_DISPLAY"); display && *display)
        return "WAYLAND_DISPLAY is set";
    if (const char* type = std::getenv("XDG_SESSION_TYPE"); type && std::strcmp(type, "wayland") == 0)
        return "XDG_SESSION_TYPE is wayland";
    return nullptr;
}

void SayStandingDown(const char* sign, const char* why)
{
    if (said)
        return;
    said = true;
    std::fprintf(stderr,
                 "tessmir: a Wayland session (%s): %s; the saver would see only the input of X programs, so it "
                 "stands down and the desktop's own screen blanking stays in charge\n",
                 sign, why);
}
