// SPDX-License-Identifier: MIT
// A private connection of its own to the system bus ($DBUS_SYSTEM_BUS_ADDRESS,
// else the standard socket where there is one), which never ends the
// process when the bus goes; nullptr when there is no bus to reach.
#pragma once

#include <dbus/dbus.h>

DBusConnection* OpenSystemBus();
