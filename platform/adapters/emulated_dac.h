// SPDX-License-Identifier: MIT
// The palette DAC shared by the emulated VGA and 8514/A: 256 entries of red,
// green and blue, six bits each, read and written through three consecutive
// ports (read index, write index, data) whose index advances by itself.
#pragma once

#include <array>

#include "platform/pm_types.h"

class EmulatedDac {
public:
    // Port offsets from the DAC's first port.
    static constexpr USHORT READ_INDEX = 0;
    static constexpr USHORT WRITE_INDEX = 1;
    static constexpr USHORT DATA = 2;

    // Starts with the standard VGA default palette.
    EmulatedDac();

    BYTE In(USHORT offset);
    void Out(USHORT offset, BYTE value);
    bool AllBlack() const;

private:
    using Colour = std::array<BYTE, 3>;

    std::array<Colour, 256> palette_;
    BYTE readEntry_ = 0;
    BYTE writeEntry_ = 0;
    int readComponent_ = 0;
    int writeComponent_ = 0;
    Colour pending_{}; // a written entry takes effect once its blue arrives
    bool lastIndexWasRead_ = false;
};
