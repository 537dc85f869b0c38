// SPDX-License-Identifier: MIT
// Forwards every port call to the installed bus, or to the system bus when
// none is installed.
#include <atomic>

#include "platform/port_bus.h"
#include "port_system.h"

namespace {

std::atomic<PortBus*> installed{nullptr};

PortBus& Bus()
{
    PortBus* bus = installed.load();
    return bus != nullptr ? *bus : SystemPortBus();
}

} // namespace

PortBus* SetPortBus(PortBus* bus) { return installed.exchange(bus); }

USHORT DosPortAccess(USHORT reserved, USHORT release, USHORT first, USHORT last)
{
    return Bus().Access(reserved, release, first, last);
}
BYTE PortIn(USHORT port) { return Bus().In(port); }
void PortOut(USHORT port, BYTE value) { Bus().Out(port, value); }
