// SPDX-License-Identifier: MIT
// Chooses the system port bus from the platform settings and builds it once.
// The emulated adapters are the default; the machine's own ports are used only
// on explicit request, since programming real display hardware needs root and
// an adapter that matches what the saver expects.
#include "port_system.h"

#include <atomic>

#include "platform/system_settings.h"

namespace {

std::atomic<PFNSCREENDARK> screen{nullptr};

void ShowOnScreen(bool dark)
{
    if (PFNSCREENDARK show = screen.load())
        show(dark);
}

} // namespace

void ShowScreenOn(PFNSCREENDARK show) { screen.store(show); }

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
    static PortBus* const bus = MakeSystemBus(ReadPortSettings(), ShowOnScreen).release();
    return *bus;
}
