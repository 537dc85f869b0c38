// SPDX-License-Identifier: MIT
// The sign of a Wayland session; see session/wayland_sign.h.
#include "session/wayland_sign.h"

#include <cstdlib>
#include <cstring>

const char* WaylandSign()
{
    if (const char* display = std::getenv("WAYLAND_DISPLAY"); display && *display)
        return "WAYLAND_DISPLAY is set";
    if (const char* type = std::getenv("XDG_SESSION_TYPE"); type && std::strcmp(type, "wayland") == 0)
        return "XDG_SESSION_TYPE is wayland";
    return nullptr;
}
