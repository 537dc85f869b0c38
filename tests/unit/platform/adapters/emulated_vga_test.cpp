// SPDX-License-Identifier: MIT
// The emulated VGA in colour mode: the ports it decodes, the attribute
// controller's index/data flip-flop that input status 1 resets, and when its
// picture counts as dark.
#include <gtest/gtest.h>

#include <memory>

#include "emulated_device.h"

namespace {

class EmulatedVgaTest : public ::testing::Test {
protected:
    std::unique_ptr<EmulatedDevice> vga = MakeEmulatedVga();

    void BlackenDac()
    {
        vga->Out(0x3C8, 0);
        for (int i = 0; i < 768; ++i)
            vga->Out(0x3C9, 0);
    }
};

TEST_F(EmulatedVgaTest, DecodesItsColourModePortsOnly)
{
    for (USHORT port : {0x3C0, 0x3C1, 0x3C7, 0x3C8, 0x3C9, 0x3DA})
        EXPECT_TRUE(vga->Decodes(port)) << std::hex << port;
    for (USHORT port : {0x3BA, 0x3B4, 0x3B5, 0x3C6, 0x3CA, 0x2ED})
        EXPECT_FALSE(vga->Decodes(port)) << std::hex << port;
}

TEST_F(EmulatedVgaTest, AttributeWritesAlternateBetweenIndexAndData)
{
    vga->In(0x3DA);
    vga->Out(0x3C0, 0x31); // index 0x11 (overscan), picture on
    vga->Out(0x3C0, 0x05); // its data
    vga->Out(0x3C0, 0x22); // index 2 again, not data
    EXPECT_EQ(vga->In(0x3C0), 0x22);
    EXPECT_EQ(vga->In(0x3C1), 0x02);
    vga->In(0x3DA);
    vga->Out(0x3C0, 0x31);
    EXPECT_EQ(vga->In(0x3C1), 0x05);
}

TEST_F(EmulatedVgaTest, ReadingInputStatusMakesTheNextWriteAnIndex)
{
    vga->In(0x3DA);
    vga->Out(0x3C0, 0x26); // index 6, the flip-flop now expects data
    vga->In(0x3DA);
    vga->Out(0x3C0, 0x00); // an index again: the picture goes dark
    EXPECT_EQ(vga->In(0x3C0), 0x00);
    EXPECT_TRUE(vga->OutputDark());
    vga->In(0x3DA);
    vga->Out(0x3C0, 0x06);
    EXPECT_EQ(vga->In(0x3C1), 0x14) << "palette register 6 kept its value";
}

TEST_F(EmulatedVgaTest, InputStatusShowsTheRetraceNowAndThen)
{
    int inRetrace = 0;
    for (int i = 0; i < 640; ++i)
        inRetrace += (vga->In(0x3DA) & 0x08) != 0;
    EXPECT_GT(inRetrace, 0);
    EXPECT_LT(inRetrace, 640);
}

TEST_F(EmulatedVgaTest, PictureIsDarkWhileThePaletteAddressSourceIsOffOrTheDacIsBlack)
{
    EXPECT_FALSE(vga->OutputDark());
    vga->In(0x3DA);
    vga->Out(0x3C0, 0x00);
    EXPECT_TRUE(vga->OutputDark());
    vga->In(0x3DA);
    vga->Out(0x3C0, 0x20);
    EXPECT_FALSE(vga->OutputDark());

    BlackenDac();
    EXPECT_TRUE(vga->OutputDark());
    vga->Out(0x3C8, 7);
    vga->Out(0x3C9, 0);
    vga->Out(0x3C9, 0);
    vga->Out(0x3C9, 1);
    EXPECT_FALSE(vga->OutputDark());
}

} // namespace
