// SPDX-License-Identifier: MIT
// The system port bus: which bus the platform settings choose and how it is
// built. Read emulated_bus.h for the default, port_hardware.cpp for the
// opt-in real ports.
#pragma once

#include <memory>
#include <string>

#include "emulated_bus.h"
#include "platform/port_bus.h"

// [System] Ports, Adapters and Display.
struct PortSettings {
    std::string ports;
    std::string adapters;
    std::string display;
};

PortSettings ReadPortSettings();
// The machine's own ports only when settings.ports is exactly "hardware";
// otherwise the emulated adapters, which report their screen to observer.
std::unique_ptr<PortBus> MakeSystemBus(const PortSettings& settings, DarkObserver observer);
// ioperm/inb/outb; on other processors than x86 every request is refused.
std::unique_ptr<PortBus> MakeHardwareBus();
// The bus of this process, built at its first use from the settings and kept
// for the rest of the process's life.
PortBus& SystemPortBus();
