// SPDX-License-Identifier: MIT
// The emulated VGA in colour mode: its palette DAC, its attribute controller
// and input status register 1. Its picture is dark when every DAC entry is
// black or when the attribute controller's palette address source is off.
// Monochrome addressing (0x3B4, 0x3BA) is not decoded in colour mode.
#include <array>

#include "emulated_dac.h"
#include "emulated_device.h"

namespace {

//                                    port
constexpr USHORT ATTRIBUTE_INDEX = 0x3C0; // write: index, then data, alternately; read: the index
constexpr USHORT ATTRIBUTE_READ = 0x3C1;  // read: the register the index selects
constexpr USHORT DAC_FIRST = 0x3C7;       // read index, write index, data
constexpr USHORT DAC_LAST = 0x3C9;
constexpr USHORT INPUT_STATUS_1 = 0x3DA;  // read: retrace bits; resets the attribute flip-flop

constexpr BYTE PALETTE_ADDRESS_SOURCE = 0x20;
constexpr BYTE ATTRIBUTE_INDEX_BITS = 0x3F;
constexpr int ATTRIBUTE_REGISTERS = 0x15;
// Input status 1: bit 0 display disabled, bit 3 vertical retrace. Of every
// 64 reads the last 4 fall into the vertical retrace.
constexpr BYTE IN_RETRACE = 0x09;
constexpr unsigned FRAME_READS = 64;
constexpr unsigned RETRACE_READS = 4;

class EmulatedVga final : public EmulatedDevice {
public:
    bool Decodes(USHORT port) const override
    {
        return port == ATTRIBUTE_INDEX || port == ATTRIBUTE_READ || (port >= DAC_FIRST && port <= DAC_LAST) ||
               port == INPUT_STATUS_1;
    }

    BYTE In(USHORT port) override
    {
        switch (port) {
        case ATTRIBUTE_INDEX: return attributeIndex_;
        case ATTRIBUTE_READ: return SelectedAttribute();
        case INPUT_STATUS_1: return ReadInputStatus();
        default: return dac_.In(port - DAC_FIRST);
        }
    }

    void Out(USHORT port, BYTE value) override
    {
        if (port == ATTRIBUTE_INDEX)
            WriteAttribute(value);
        else if (port >= DAC_FIRST && port <= DAC_LAST)
            dac_.Out(port - DAC_FIRST, value);
    }

    bool OutputDark() const override
    {
        return (attributeIndex_ & PALETTE_ADDRESS_SOURCE) == 0 || dac_.AllBlack();
    }

private:
    BYTE SelectedAttribute() const
    {
        int index = attributeIndex_ & 0x1F;
        return index < ATTRIBUTE_REGISTERS ? attributes_[index] : 0xFF;
    }

    void WriteAttribute(BYTE value)
    {
        if (expectIndex_) {
            attributeIndex_ = value & ATTRIBUTE_INDEX_BITS;
        } else {
            int index = attributeIndex_ & 0x1F;
            if (index < ATTRIBUTE_REGISTERS)
                attributes_[index] = value;
        }
        expectIndex_ = !expectIndex_;
    }

    BYTE ReadInputStatus()
    {
        expectIndex_ = true;
        ++statusReads_;
        return statusReads_ % FRAME_READS >= FRAME_READS - RETRACE_READS ? IN_RETRACE : 0x00;
    }

    EmulatedDac dac_;
    // Palette registers 0-15 map to the 16 text colours; mode control 0x10
    // selects text, colour plane enable 0x12 all four planes.
    std::array<BYTE, ATTRIBUTE_REGISTERS> attributes_{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A,
                                                      0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x0C, 0x00, 0x0F, 0x08, 0x00};
    BYTE attributeIndex_ = PALETTE_ADDRESS_SOURCE; // the picture is on
    bool expectIndex_ = true;
    unsigned statusReads_ = 0;
};

} // namespace

std::unique_ptr<EmulatedDevice> MakeEmulatedVga() { return std::make_unique<EmulatedVga>(); }
