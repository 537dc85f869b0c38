// SPDX-License-Identifier: MIT
// The emulated palette DAC and the palette it starts with: the standard VGA
// default of 16 text colours, 16 greys, nine rings of 24 hues and 8 blacks.
#include "emulated_dac.h"

#include <algorithm>

namespace {

// The 16 colours of the text modes, as red, green, blue.
constexpr BYTE TEXT_COLOURS[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
constexpr BYTE GREYS[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
// Each ring runs blue, magenta, red, yellow, green, cyan and back, stepping
// between its lowest and highest level through three levels in between.
//                                     lowest          highest
constexpr BYTE RING_LEVELS[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 45, 54, 63}, {45, 49, 54, 58, 63}, // bright: full, pale, paler
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}, // medium
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}, // dark
};
constexpr int RING_HUES = 24;
constexpr int DAC_ENTRIES = 256;
constexpr BYTE SIX_BITS = 0x3F;

// Level indexes of red, green and blue at a step of a ring: one component
// rises or falls by one level every step, six sides of four steps each.
std::array<int, 3> RingStep(int hue)
{
    int side = hue / 4;
    int up = hue % 4;
    int down = 4 - up;
    switch (side) {
    case 0: return {up, 0, 4};   // blue to magenta
    case 1: return {4, 0, down}; // magenta to red
    case 2: return {4, up, 0};   // red to yellow
    case 3: return {down, 4, 0}; // yellow to green
    case 4: return {0, 4, up};   // green to cyan
    default: return {0, down, 4}; // cyan to blue
    }
}

} // namespace

EmulatedDac::EmulatedDac()
{
    palette_.fill({0, 0, 0});
    int entry = 0;
    for (const auto& colour : TEXT_COLOURS)
        palette_[entry++] = {colour[0], colour[1], colour[2]};
    for (BYTE grey : GREYS)
        palette_[entry++] = {grey, grey, grey};
    for (const auto& levels : RING_LEVELS)
        for (int hue = 0; hue < RING_HUES; ++hue) {
            auto [red, green, blue] = RingStep(hue);
            palette_[entry++] = {levels[red], levels[green], levels[blue]};
        }
}

BYTE EmulatedDac::In(USHORT offset)
{
    switch (offset) {
    case READ_INDEX: return lastIndexWasRead_ ? 0x03 : 0x00; // the DAC state register
    case WRITE_INDEX: return writeEntry_;
    default: {
        BYTE value = palette_[readEntry_][readComponent_];
        if (++readComponent_ == 3) {
            readComponent_ = 0;
            ++readEntry_; // wraps from 255 to 0
        }
        return value;
    }
    }
}

void EmulatedDac::Out(USHORT offset, BYTE value)
{
    switch (offset) {
    case READ_INDEX:
        readEntry_ = value;
        readComponent_ = 0;
        lastIndexWasRead_ = true;
        break;
    case WRITE_INDEX:
        writeEntry_ = value;
        writeComponent_ = 0;
        lastIndexWasRead_ = false;
        break;
    default:
        pending_[writeComponent_] = value & SIX_BITS;
        if (++writeComponent_ == 3) {
            writeComponent_ = 0;
            palette_[writeEntry_++] = pending_;
        }
        break;
    }
}

bool EmulatedDac::AllBlack() const
{
    return std::all_of(palette_.begin(), palette_.end(), [](const Colour& c) { return c == Colour{0, 0, 0}; });
}

static_assert(16 + 16 + 9 * RING_HUES + 8 == DAC_ENTRIES, "the default palette fills the DAC");
