// SPDX-License-Identifier: MIT
// The adapter routines on the emulated machine the platform gives them by
// default: the routines and the emulated adapters must meet, from the probe
// that watches the beam to the screen going dark and coming back.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "emulated_bus.h"
#include "adapter_routines.h"
#include "shared_data.h"

namespace {

// Joins the routines to an emulated bus and a private shared area. A test must call Machine before
// it uses a routine or reads a port, because no bus exists until then.
class EmulatedAdapterTest : public ::testing::Test {
protected:
    // The area is filled in before the routines are pointed at it.
    EmulatedAdapterTest() { InitialiseSaverData(*area_); UseSaverData(area_.get()); }
    ~EmulatedAdapterTest() override
    {
        // Both pointers are withdrawn while bus_ and area_ still live, since members are destroyed
        // only after this body; otherwise the routines would be left with dangling pointers.
        SetPortBus(nullptr);
        UseSaverData(nullptr);
    }

    void Machine(const char* adapters, const char* display)
    {
        // The callback holds this, so the bus may not outlive the fixture; bus_ owns it and is
        // destroyed with the fixture.
        bus_ = MakeEmulatedBus(adapters, display, [this](bool dark) { reports.push_back(dark); });
        SetPortBus(bus_.get());
    }

    // Reads the 768 palette bytes straight from the bus, without the routines. Only one index is
    // written; the emulated DAC must advance by itself from entry 0, three bytes to an entry.
    std::vector<BYTE> ReadPalette(USHORT readIndex, USHORT data)
    {
        bus_->Out(readIndex, 0);
        std::vector<BYTE> palette;
        for (int i = 0; i < 768; ++i)
            palette.push_back(bus_->In(data));
        return palette;
    }

    // Picks a register through the index port 0x3B4, then reads it at the data port 0x3B5.
    BYTE ReadCrtc(BYTE index)
    {
        bus_->Out(0x3B4, index);
        return bus_->In(0x3B5);
    }

    TessmirShared& Data() { return *area_; }
    std::vector<bool> reports; // the screen's changes, dark or not

private:
    std::unique_ptr<TessmirShared> area_ = std::make_unique<TessmirShared>();
    std::unique_ptr<EmulatedBus> bus_;
};

// The palette is read before the blank so that the saved copy, and later the restored DAC, can be
// compared byte for byte with what the machine started with.
TEST_F(EmulatedAdapterTest, VgaPaletteGoesBlackAndComesBackExactly)
{
    Machine("vga", "vga");
    std::vector<BYTE> before = ReadPalette(0x3C7, 0x3C9);
    BlankVgaDac();
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_EQ(std::vector<BYTE>(std::begin(Data().dacVgaCopy), std::end(Data().dacVgaCopy)), before);
    EXPECT_EQ(ReadPalette(0x3C7, 0x3C9), std::vector<BYTE>(768, 0));

    RestoreVgaDac();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadPalette(0x3C7, 0x3C9), before);
}

// Three adapters are darkened in several ways at once, yet the display is the VGA's, so only one
// change to dark and one back may be reported. The palettes come back first; the picture returns
// only after the attribute controller is switched on again.
TEST_F(EmulatedAdapterTest, AllEightRoutinesInDispatchOrderDarkenTheScreenOnceAndBringItBack)
{
    Machine("vga, 8514, mono", "vga");
    std::vector<BYTE> vga = ReadPalette(0x3C7, 0x3C9);
    std::vector<BYTE> dac8514 = ReadPalette(0x2EB, 0x2ED);

    Blank8514Dac();
    BlankVgaDac();
    BlankEgaAttr();
    BlankMonoCrtc();
    EXPECT_EQ(reports, std::vector<bool>{true});
    // The probe found 25 rows and kept them in the shared area, while register 6 of the CRTC now
    // holds 0; the unblank needs that kept number to write 25 back.
    EXPECT_EQ(Data().monoRows.load(), 25);
    EXPECT_EQ(ReadCrtc(6), 0);

    Restore8514Dac();
    RestoreVgaDac();
    EXPECT_EQ(reports, std::vector<bool>{true}) << "the attribute controller still holds the picture back";
    UnblankEgaAttr();
    UnblankMonoCrtc();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadPalette(0x3C7, 0x3C9), vga);
    EXPECT_EQ(ReadPalette(0x2EB, 0x2ED), dac8514);
    EXPECT_EQ(ReadCrtc(6), 25);
}

// The attribute controller is enough to hide and show the picture; no palette is touched, and
// repeated blanking is reported each time it changes the screen.
TEST_F(EmulatedAdapterTest, EgaRoutinesAloneSwitchTheVgaPictureOffAndOn)
{
    Machine("vga", "vga");
    BlankEgaAttr();
    UnblankEgaAttr();
    BlankEgaAttr();
    EXPECT_EQ(reports, (std::vector<bool>{true, false, true}));
}

// rows is what the probe must return for the adapter, and also what register 6 must hold again at
// the end.
struct MonoCase {
    const char* adapter;
    uint16_t rows;
};

class EmulatedMonoTest : public EmulatedAdapterTest, public ::testing::WithParamInterface<MonoCase> {};

TEST_P(EmulatedMonoTest, ProbeFindsTheModeAndTheBlankRestoresItsRows)
{
    Machine(GetParam().adapter, "mono");
    // Probing by itself must not darken the screen: the only report up to the blank is the blank's
    // own.
    EXPECT_EQ(ProbeMonoRows(), GetParam().rows);
    BlankMonoCrtc();
    EXPECT_EQ(Data().monoRows.load(), GetParam().rows);
    EXPECT_EQ(Data().monoBlanked.load(), 1);
    EXPECT_EQ(reports, std::vector<bool>{true});
    UnblankMonoCrtc();
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadCrtc(6), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Adapters, EmulatedMonoTest,
                         ::testing::Values(MonoCase{"mono", 25}, MonoCase{"mono-graphics", 87}));

// With no monochrome adapter the probe yields 0 rows, so the blank leaves its flag clear and the
// VGA picture on.
TEST_F(EmulatedAdapterTest, MonoBlankOnAColourOnlyMachineFindsNothingAndLeavesTheScreenAlone)
{
    Machine("vga", "vga");
    BlankMonoCrtc();
    EXPECT_EQ(Data().monoRows.load(), 0);
    EXPECT_EQ(Data().monoBlanked.load(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(EmulatedAdapterTest, AbsentAdapterPaletteReadsAsOnesAndItsRestoreGoesNowhere)
{
    Machine("vga", "vga");
    std::vector<BYTE> vga = ReadPalette(0x3C7, 0x3C9);
    Blank8514Dac();
    // Ports without an adapter read as 0xFF, so the blank saves 768 such bytes. Writing them back
    // reaches no device, and the VGA palette stays as it was.
    EXPECT_EQ(std::vector<BYTE>(std::begin(Data().dac8514Copy), std::end(Data().dac8514Copy)),
              std::vector<BYTE>(768, 0xFF));
    Restore8514Dac();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ReadPalette(0x3C7, 0x3C9), vga);
}

} // namespace
