// SPDX-License-Identifier: MIT
// Where the system bus is: $DBUS_SYSTEM_BUS_ADDRESS, else the standard
// socket where there is one; empty when there is none.
#pragma once

#include <string>

std::string SystemBusAddress();
