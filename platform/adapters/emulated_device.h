// SPDX-License-Identifier: MIT
// One emulated display adapter on the emulated port bus: the ports it decodes,
// what it answers and accepts there, and whether the picture it sends to its
// monitor is dark. Start reading at emulated_bus.h.
#pragma once

#include <memory>

#include "platform/pm_types.h"

class EmulatedDevice {
public:
    virtual ~EmulatedDevice() = default;

    virtual bool Decodes(USHORT port) const = 0;
    // Called only for ports the device decodes.
    virtual BYTE In(USHORT port) = 0;
    virtual void Out(USHORT port, BYTE value) = 0;
    virtual bool OutputDark() const = 0;
};

enum class MonoMode {
    Text,     // 80 x 25 characters
    Graphics, // 720 x 348 pixels on a Hercules-compatible card, 87 rows of 4 scan lines
};

std::unique_ptr<EmulatedDevice> MakeEmulatedVga();
std::unique_ptr<EmulatedDevice> MakeEmulated8514();
std::unique_ptr<EmulatedDevice> MakeEmulatedMono(MonoMode mode);
