// SPDX-License-Identifier: MIT
// The adapter routines: they darken and restore each display adapter by
// programming its registers through I/O ports. 8514/A and VGA: save the DAC
// palette and blacken it, later write it back. EGA: switch the attribute
// controller's palette address source off and on. Monochrome: set the CRT
// controller's rows-displayed register to 0, later back to what the probe
// found. Every routine requests its port range before a burst of access and
// releases exactly that range afterwards; a refused request touches no port.
#include <atomic>
#include <cstdint>

#include "adapter_routines.h"
#include "platform/port_bus.h"
#include "shared_data.h"

// The three ports of a palette DAC; the index advances by itself after the
// blue of every entry.
struct DacPorts {
    USHORT readIndex;
    USHORT writeIndex;
    USHORT data;
};
//                           read   write  data
constexpr DacPorts DAC_8514 = {0x2EB, 0x2EC, 0x2ED};
constexpr DacPorts DAC_VGA = {0x3C7, 0x3C8, 0x3C9};
constexpr int PALETTE_BYTES = 768; // 256 entries of red, green, blue

//                                      port
constexpr USHORT MONO_CRTC_INDEX = 0x3B4;
constexpr USHORT MONO_CRTC_DATA = 0x3B5;
constexpr USHORT MONO_LIGHT_PEN_SET = 0x3B9;
constexpr USHORT MONO_STATUS = 0x3BA;     // also EGA input status 1, monochrome addressing
constexpr USHORT MONO_LIGHT_PEN_CLEAR = 0x3BB;
constexpr USHORT EGA_ATTRIBUTE = 0x3C0;
constexpr USHORT EGA_INPUT_STATUS = 0x3DA; // input status 1, colour addressing

constexpr BYTE ATTRIBUTE_OUTPUT_OFF = 0x00; // index 0, palette address source clear
constexpr BYTE ATTRIBUTE_OUTPUT_ON = 0x20;  // palette address source set

// CRT controller registers and values.
constexpr BYTE CRTC_VERTICAL_DISPLAYED = 6;
constexpr BYTE CRTC_LIGHT_PEN_HIGH = 0x10;
constexpr BYTE CRTC_LIGHT_PEN_LOW = 0x11;
constexpr BYTE NO_ADAPTER = 0xFF;   // what the status reads when nothing answers
constexpr BYTE STATUS_RETRACE_BIT = 0x80;
constexpr uint16_t TEXT_ROWS = 25;     // 80 x 25 characters, 2000 per frame
constexpr uint16_t GRAPHICS_ROWS = 87; // 720 x 348 graphics, 45 x 87 = 3915 per frame
constexpr uint16_t TEXT_FRAME_LIMIT = 0x0A00;

static void BlankPalette(const DacPorts& dac, std::atomic<uint16_t>& saved, uint8_t* copy)
{
    if (saved.load() != 0)
        return; // still dark: the copy keeps the palette from before the first blank
    saved.store(1);
    if (DosPortAccess(0, PORTS_REQUEST, dac.readIndex, dac.data) != 0) {
        saved.store(0);
        return;
    }
    PortOut(dac.readIndex, 0);
    for (int i = 0; i < PALETTE_BYTES; ++i)
        copy[i] = PortIn(dac.data);
    PortOut(dac.writeIndex, 0);
    for (int i = 0; i < PALETTE_BYTES; ++i)
        PortOut(dac.data, 0);
    DosPortAccess(0, PORTS_RELEASE, dac.readIndex, dac.data);
}

static void RestorePalette(const DacPorts& dac, std::atomic<uint16_t>& saved, const uint8_t* copy)
{
    if (saved.load() == 0)
        return;
    // A refused request leaves the flag set: the DAC is still black and the
    // copy still holds the palette, so the next restore can put it back.
    if (DosPortAccess(0, PORTS_REQUEST, dac.writeIndex, dac.data) != 0)
        return;
    saved.store(0);
    PortOut(dac.writeIndex, 0);
    for (int i = 0; i < PALETTE_BYTES; ++i)
        PortOut(dac.data, copy[i]);
    DosPortAccess(0, PORTS_RELEASE, dac.writeIndex, dac.data);
}

// Reading input status 1 makes the attribute controller expect an index; both
// addresses are read, so this works whichever addressing the adapter uses.
static void SetAttributeOutput(BYTE indexValue)
{
    if (DosPortAccess(0, PORTS_REQUEST, MONO_STATUS, EGA_INPUT_STATUS) != 0)
        return;
    PortIn(MONO_STATUS);
    PortIn(EGA_INPUT_STATUS);
    PortOut(EGA_ATTRIBUTE, indexValue);
    DosPortAccess(0, PORTS_RELEASE, MONO_STATUS, EGA_INPUT_STATUS);
}

// Busy-waits until status bit 7 equals wanted: at most 65535 reads, counted by
// a 16-bit counter that is decreased before every read and gives up at 0.
static bool AwaitRetraceBit(BYTE wanted)
{
    uint16_t count = 0;
    for (;;) {
        if (--count == 0)
            return false;
        if ((PortIn(MONO_STATUS) & STATUS_RETRACE_BIT) == wanted)
            return true;
    }
}

static BYTE ReadCrtc(BYTE index)
{
    PortOut(MONO_CRTC_INDEX, index);
    return PortIn(MONO_CRTC_DATA);
}

static void WriteCrtc(BYTE index, BYTE value)
{
    PortOut(MONO_CRTC_INDEX, index);
    PortOut(MONO_CRTC_DATA, value);
}

void Blank8514Dac()
{
    TessmirShared& data = SaverData();
    BlankPalette(DAC_8514, data.dac8514Saved, data.dac8514Copy);
}

void BlankVgaDac()
{
    TessmirShared& data = SaverData();
    BlankPalette(DAC_VGA, data.dacVgaSaved, data.dacVgaCopy);
}

void Restore8514Dac()
{
    TessmirShared& data = SaverData();
    RestorePalette(DAC_8514, data.dac8514Saved, data.dac8514Copy);
}

void RestoreVgaDac()
{
    TessmirShared& data = SaverData();
    RestorePalette(DAC_VGA, data.dacVgaSaved, data.dacVgaCopy);
}

void BlankEgaAttr() { SetAttributeOutput(ATTRIBUTE_OUTPUT_OFF); }

void UnblankEgaAttr() { SetAttributeOutput(ATTRIBUTE_OUTPUT_ON); }

// The light pen latched just as the retrace began holds how many character
// positions the frame showed: 2000 in text mode, 3915 in graphics mode.
uint16_t ProbeMonoRows()
{
    if (PortIn(MONO_STATUS) == NO_ADAPTER)
        return 0;
    if (!AwaitRetraceBit(STATUS_RETRACE_BIT) || !AwaitRetraceBit(0))
        return 0; // a status that does not change: no monochrome adapter
    PortOut(MONO_LIGHT_PEN_CLEAR, 0);
    PortOut(MONO_LIGHT_PEN_SET, 0);
    uint16_t high = ReadCrtc(CRTC_LIGHT_PEN_HIGH);
    uint16_t low = ReadCrtc(CRTC_LIGHT_PEN_LOW);
    return high * 256u + low < TEXT_FRAME_LIMIT ? TEXT_ROWS : GRAPHICS_ROWS;
}

void BlankMonoCrtc()
{
    TessmirShared& data = SaverData();
    data.monoBlanked.store(0);
    if (DosPortAccess(0, PORTS_REQUEST, MONO_CRTC_INDEX, MONO_LIGHT_PEN_CLEAR) != 0)
        return;
    uint16_t rows = ProbeMonoRows();
    data.monoRows.store(static_cast<uint8_t>(rows));
    if (rows != 0) {
        data.monoBlanked.store(1);
        WriteCrtc(CRTC_VERTICAL_DISPLAYED, 0);
    }
    DosPortAccess(0, PORTS_RELEASE, MONO_CRTC_INDEX, MONO_LIGHT_PEN_CLEAR);
}

// monoBlanked stays set: the next monochrome blank settles it anew.
void UnblankMonoCrtc()
{
    TessmirShared& data = SaverData();
    if (data.monoBlanked.load() == 0)
        return;
    if (DosPortAccess(0, PORTS_REQUEST, MONO_CRTC_INDEX, MONO_CRTC_DATA) != 0)
        return;
    WriteCrtc(CRTC_VERTICAL_DISPLAYED, data.monoRows.load());
    DosPortAccess(0, PORTS_RELEASE, MONO_CRTC_INDEX, MONO_CRTC_DATA);
}
