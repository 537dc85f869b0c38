// SPDX-License-Identifier: MIT
// Where the system bus is; see system_bus_address.h.
#include "system_bus_address.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {

// Gives the address named in the environment unchanged, or else one built from the fixed path,
// once stat has shown that a socket is there.
constexpr const char* SYSTEM_BUS_SOCKET = "/run/dbus/system_bus_socket";

} // namespace

std::string SystemBusAddress()
{
    if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address && *address)
        return address;
    struct stat info {};
    if (stat(SYSTEM_BUS_SOCKET, &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return std::string("unix:path=") + SYSTEM_BUS_SOCKET;
}
