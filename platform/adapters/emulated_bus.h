// SPDX-License-Identifier: MIT
// The emulated port bus: the display adapters the platform settings install,
// each answering its own ports. Ports that nothing decodes read 0xFF and
// ignore writes. One adapter may drive the screen: whenever a port range is
// released, the bus checks whether that adapter's picture has gone dark or
// come back and tells its observer about the change.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "emulated_device.h"
#include "platform/port_bus.h"

using DarkObserver = std::function<void(bool dark)>;

class EmulatedBus final : public PortBus {
public:
    // screen is one of devices, or nullptr when no adapter drives the screen.
    EmulatedBus(std::vector<std::unique_ptr<EmulatedDevice>> devices, EmulatedDevice* screen, DarkObserver observer);

    // Grants every well-formed request: reserved 0, release 0 or 1, first <= last.
    USHORT Access(USHORT reserved, USHORT release, USHORT first, USHORT last) override;
    BYTE In(USHORT port) override;
    void Out(USHORT port, BYTE value) override;

private:
    EmulatedDevice* Find(USHORT port) const;
    void ReportScreen();

    std::mutex mutex_; // the program's thread and the input listener both blank
    std::vector<std::unique_ptr<EmulatedDevice>> devices_;
    EmulatedDevice* screen_;
    DarkObserver observer_;
    bool reportedDark_ = false;
};

// The bus with the adapters named in adapters ("vga", "8514", "mono" for a
// monochrome adapter in text mode, "mono-graphics" for one in 720 x 348
// graphics; separated by commas or blanks) and display naming the one that
// drives the screen ("none" for no adapter). The adapter the display names is
// installed even when adapters leaves it out; both monochrome names share one
// set of ports, so the first one named wins. Unknown names are ignored.
std::unique_ptr<EmulatedBus> MakeEmulatedBus(const std::string& adapters, const std::string& display,
                                             DarkObserver observer);
