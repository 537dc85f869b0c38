// Chooses the system port bus from the platform settings and builds it once.
// The emulated adapters are the default; the machine's own ports are used only
// on explicit request, since programming real display hardware needs root and
// an adapter that matches what the saver expects.
#include "port_system.h"

#include "display_cover.h"
#include "platform/system_settings.h"

namespace {

// The screen follows the adapter that drives it. The cover is opened at the
// first change, so a process that never blanks never connects to X for it.
void ShowOnScreen(bool dark)
{
    static ScreenCover* const cover = ScreenCover::Open();
    if (cover != nullptr)
        cover->Show(dark);
}

} // namespace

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
