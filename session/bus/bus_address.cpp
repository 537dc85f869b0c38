// SPDX-License-Identifier: MIT
// Where the session bus is; see bus_names.h.
#include <sys/stat.h>

#include <cstdlib>

#include "session/bus_names.h"

// Returns DBUS_SESSION_BUS_ADDRESS when it is set and not empty, else the address of a socket
// named bus in XDG_RUNTIME_DIR; an empty string means that neither was found.
std::string SessionBusAddress()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return {};
    const std::string socket = std::string(runtime) + "/bus";
    struct stat info {};
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return "unix:path=" + socket;
}
