// SPDX-License-Identifier: MIT
// What the session bus tells about the names screen savers own: the
// freedesktop name came to this copy or went from it, or a name has a new
// owner (or none). The bus backend (dbus_session_bus.cpp) gathers them; the
// holds say what they mean (session/holds/neighbour_savers.h).
#pragma once

#include <cstdint>
#include <string>

struct NameNews {
    enum Kind { Acquired, Lost, Owner } kind = Owner;
    std::string name;    // the well-known name
    std::string program; // Owner: its program; empty when the name is free or the program unknown
    uint32_t pid = 0;    // Owner: its process; 0 when the name is free
};
