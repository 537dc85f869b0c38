// SPDX-License-Identifier: MIT
// The port calls: the system port bus, chosen from the platform settings and
// built once, unless another bus was put in its place.
// The emulated adapters are the default; the machine's own ports are used only
// on explicit request, since programming real display hardware needs root and
// an adapter that matches what the saver expects.
#include "port_system.h"

#include <atomic>

#include "platform/system_settings.h"

namespace {

std::atomic<PFNSCREENDARK> screen{nullptr};
// A bus a test, benchmark or fuzz target put in the system bus's place.
std::atomic<PortBus*> installed{nullptr};

void TellPictureScreen(bool dark)
{
    if (PFNSCREENDARK show = screen.load())
        show(dark);
}

} // namespace

void AttachPictureScreen(PFNSCREENDARK show) { screen.store(show); }

PortSettings ReadPortSettings()
{
    return {SystemSettingString("Ports", "emulated"), SystemSettingString("Adapters", "vga"),
            SystemSettingString("Display", "vga")};
}

std::unique_ptr<PortBus> MakeSystemBus(const PortSettings& settings, DarkObserver observer)
{
    if (settings.ports == "hardware")
        return MakeHardwareBus();
    return MakeEmulatedBus(settings.adapters, settings.display, std::move(observer));
}

PortBus& SystemPortBus()
{
    // Never destroyed: the input listener may still be restoring the screen
    // while the process runs its exit handlers.
    static PortBus* const bus = MakeSystemBus(ReadPortSettings(), TellPictureScreen).release();
    return *bus;
}

PortBus* SetPortBus(PortBus* bus) { return installed.exchange(bus); }

namespace {
PortBus& Bus()
{
    PortBus* bus = installed.load();
    return bus != nullptr ? *bus : SystemPortBus();
}
} // namespace

USHORT DosPortAccess(USHORT reserved, USHORT release, USHORT first, USHORT last)
{
    return Bus().Access(reserved, release, first, last);
}
BYTE PortIn(USHORT port) { return Bus().In(port); }
void PortOut(USHORT port, BYTE value) { Bus().Out(port, value); }
