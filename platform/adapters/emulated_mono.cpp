// SPDX-License-Identifier: MIT
// The emulated monochrome adapter: a 6845 CRT controller with the light-pen
// latch of Hercules-compatible cards, and a display status whose bit 7 is 1
// while the beam draws the frame and 0 during the vertical retrace. Time
// passes with the adapter's bus cycles: each access moves the beam on by one
// character clock, so a busy-wait on the status sees the retrace come and go
// after a fixed number of reads. The picture is dark while register 6 (rows
// displayed) is 0. Every register reads back, so its state can be checked.
#include <algorithm>
#include <array>

#include "emulated_device.h"

namespace {

//                                  port
constexpr USHORT CRTC_INDEX = 0x3B4;
constexpr USHORT CRTC_DATA = 0x3B5;
constexpr USHORT LIGHT_PEN_SET = 0x3B9;   // write: latch the refresh address, once cleared
constexpr USHORT DISPLAY_STATUS = 0x3BA;  // read: bit 7 drawing, bit 0 horizontal retrace
constexpr USHORT LIGHT_PEN_CLEAR = 0x3BB; // write: make the latch ready again

constexpr int REGISTERS = 18;
constexpr int WRITABLE_REGISTERS = 16; // 16 and 17 hold the light-pen address
constexpr BYTE INDEX_BITS = 0x1F;
enum Register {
    HORIZONTAL_TOTAL = 0,
    HORIZONTAL_DISPLAYED = 1,
    VERTICAL_TOTAL = 4,
    VERTICAL_DISPLAYED = 6,
    VERTICAL_SYNC = 7,
    LIGHT_PEN_HIGH = 16,
    LIGHT_PEN_LOW = 17,
};
constexpr BYTE DRAWING = 0x80;
constexpr BYTE HORIZONTAL_RETRACE = 0x01;

// The BIOS values of registers 0-11 for each mode, in character rows.
//                                          R0    R1    R2    R3    R4    R5    R6    R7    R8    R9    R10   R11
constexpr std::array<BYTE, 12> TEXT_MODE = {0x61, 0x50, 0x52, 0x0F, 0x19, 0x06, 0x19, 0x19, 0x02, 0x0D, 0x0B, 0x0C};
constexpr std::array<BYTE, 12> GRAPHICS = {0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57, 0x02, 0x03, 0x00, 0x00};

class EmulatedMono final : public EmulatedDevice {
public:
    explicit EmulatedMono(MonoMode mode)
    {
        const auto& values = mode == MonoMode::Text ? TEXT_MODE : GRAPHICS;
        for (size_t r = 0; r < values.size(); ++r)
            registers_[r] = values[r];
    }

    bool Decodes(USHORT port) const override
    {
        return port == CRTC_INDEX || port == CRTC_DATA || (port >= LIGHT_PEN_SET && port <= LIGHT_PEN_CLEAR);
    }

    BYTE In(USHORT port) override
    {
        BYTE value = 0xFF;
        if (port == CRTC_DATA && index_ < REGISTERS)
            value = registers_[index_];
        else if (port == CRTC_INDEX)
            value = index_;
        else if (port == DISPLAY_STATUS)
            value = Status();
        AdvanceBeam();
        return value;
    }

    void Out(USHORT port, BYTE value) override
    {
        if (port == CRTC_INDEX)
            index_ = value & INDEX_BITS;
        else if (port == CRTC_DATA && index_ < WRITABLE_REGISTERS)
            registers_[index_] = value;
        else if (port == LIGHT_PEN_CLEAR)
            latchReady_ = true;
        else if (port == LIGHT_PEN_SET && latchReady_)
            LatchLightPen();
        AdvanceBeam();
    }

    bool OutputDark() const override { return registers_[VERTICAL_DISPLAYED] == 0; }

private:
    unsigned Columns() const { return registers_[HORIZONTAL_TOTAL] + 1u; }
    unsigned Row() const { return beam_ / Columns(); }
    unsigned Column() const { return beam_ % Columns(); }

    void AdvanceBeam() { beam_ = (beam_ + 1) % (Columns() * (registers_[VERTICAL_TOTAL] + 1u)); }

    BYTE Status() const
    {
        BYTE status = Row() < registers_[VERTICAL_SYNC] ? DRAWING : 0;
        if (Column() >= registers_[HORIZONTAL_DISPLAYED])
            status |= HORIZONTAL_RETRACE;
        return status;
    }

    // The refresh address counts the character positions fetched so far in
    // this frame; below the displayed rows it stays where they ended.
    unsigned RefreshAddress() const
    {
        unsigned displayed = registers_[HORIZONTAL_DISPLAYED];
        if (Row() >= registers_[VERTICAL_DISPLAYED])
            return registers_[VERTICAL_DISPLAYED] * displayed;
        return Row() * displayed + std::min(Column(), displayed);
    }

    void LatchLightPen()
    {
        unsigned address = RefreshAddress();
        registers_[LIGHT_PEN_HIGH] = static_cast<BYTE>(address >> 8);
        registers_[LIGHT_PEN_LOW] = static_cast<BYTE>(address & 0xFF);
        latchReady_ = false;
    }

    std::array<BYTE, REGISTERS> registers_{};
    BYTE index_ = 0;
    unsigned beam_ = 0; // character clocks since the frame began
    bool latchReady_ = false;
};

} // namespace

std::unique_ptr<EmulatedDevice> MakeEmulatedMono(MonoMode mode) { return std::make_unique<EmulatedMono>(mode); }
