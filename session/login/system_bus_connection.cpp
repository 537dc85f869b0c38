// SPDX-License-Identifier: MIT
// The system bus; see system_bus_connection.h.
#include "system_bus_connection.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

// Picks an address, from the environment first and then the fixed socket path, and opens an
// unshared connection there; an empty address and a failed open both reach the caller as nullptr.
constexpr const char* SYSTEM_BUS_SOCKET = "/run/dbus/system_bus_socket";

std::string SystemBusAddress()
{
    if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address && *address)
        return address;
    struct stat info {};
    if (stat(SYSTEM_BUS_SOCKET, &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return std::string("unix:path=") + SYSTEM_BUS_SOCKET;
}

} // namespace

DBusConnection* OpenSystemBus()
{
    const std::string address = SystemBusAddress();
    if (address.empty())
        return nullptr;
    // Opening by address does not register with the bus: Hello still has to be sent before other
    // messages.
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), nullptr);
    if (connection)
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return connection;
}
