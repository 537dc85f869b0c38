// SPDX-License-Identifier: MIT
// The emulated monochrome adapter: a status bit 7 that drops at the start of
// every vertical retrace, the light pen that latches the refresh address once
// cleared, the registers of each mode, and a dark picture while no rows show.
#include <gtest/gtest.h>

#include <memory>

#include "emulated_device.h"

namespace {

BYTE ReadCrtc(EmulatedDevice& mono, BYTE index)
{
    mono.Out(0x3B4, index);
    return mono.In(0x3B5);
}

unsigned LightPen(EmulatedDevice& mono) { return ReadCrtc(mono, 0x10) * 256u + ReadCrtc(mono, 0x11); }

// Reads the status until bit 7 equals wanted; how many reads that took.
int ReadsUntil(EmulatedDevice& mono, BYTE wanted)
{
    int reads = 1;
    while ((mono.In(0x3BA) & 0x80) != wanted)
        ++reads;
    return reads;
}

struct ModeCase {
    const char* name;
    MonoMode mode;
    BYTE rows;                // register 6 at start
    unsigned framePositions;  // character clocks per frame: (R0 + 1) x (R4 + 1)
    unsigned retracePositions;
    unsigned shownPositions;  // what the light pen latches at the start of the retrace
};

const ModeCase MODES[] = {
    {"Text", MonoMode::Text, 25, 98 * 26, 98 * 1, 80 * 25},
    {"Graphics", MonoMode::Graphics, 87, 54 * 92, 54 * 5, 45 * 87},
};

class EmulatedMonoModeTest : public ::testing::TestWithParam<ModeCase> {
protected:
    std::unique_ptr<EmulatedDevice> mono = MakeEmulatedMono(GetParam().mode);
};

TEST_P(EmulatedMonoModeTest, StartsWithTheRowsOfItsMode)
{
    EXPECT_EQ(ReadCrtc(*mono, 6), GetParam().rows);
    EXPECT_FALSE(mono->OutputDark());
}

TEST_P(EmulatedMonoModeTest, StatusBit7IsOneWhileDrawingAndZeroThroughTheRetrace)
{
    ReadsUntil(*mono, 0x80);
    ReadsUntil(*mono, 0x00); // the first retrace read
    EXPECT_EQ(ReadsUntil(*mono, 0x80), static_cast<int>(GetParam().retracePositions));
    EXPECT_EQ(ReadsUntil(*mono, 0x00), static_cast<int>(GetParam().framePositions - GetParam().retracePositions));
}

TEST_P(EmulatedMonoModeTest, StatusNeverReadsAsAnAbsentAdapter)
{
    for (unsigned i = 0; i < 2 * GetParam().framePositions; ++i)
        ASSERT_NE(mono->In(0x3BA), 0xFF);
}

TEST_P(EmulatedMonoModeTest, LightPenLatchedAtTheRetraceHoldsThePositionsShown)
{
    ReadsUntil(*mono, 0x80);
    ReadsUntil(*mono, 0x00);
    mono->Out(0x3BB, 0);
    mono->Out(0x3B9, 0);
    EXPECT_EQ(LightPen(*mono), GetParam().shownPositions);
}

TEST_P(EmulatedMonoModeTest, LightPenLatchesOnlyAfterBeingCleared)
{
    ReadsUntil(*mono, 0x80);
    ReadsUntil(*mono, 0x00);
    mono->Out(0x3BB, 0);
    mono->Out(0x3B9, 0);
    ReadsUntil(*mono, 0x80); // into the next frame, where the address is small
    mono->Out(0x3B9, 0);
    EXPECT_EQ(LightPen(*mono), GetParam().shownPositions);
    mono->Out(0x3BB, 0);
    mono->Out(0x3B9, 0);
    EXPECT_LT(LightPen(*mono), GetParam().shownPositions);
}

TEST_P(EmulatedMonoModeTest, PictureIsDarkWhileNoRowsAreDisplayed)
{
    mono->Out(0x3B4, 6);
    mono->Out(0x3B5, 0);
    EXPECT_TRUE(mono->OutputDark());
    mono->Out(0x3B5, GetParam().rows);
    EXPECT_FALSE(mono->OutputDark());
}

INSTANTIATE_TEST_SUITE_P(EmulatedMono, EmulatedMonoModeTest, ::testing::ValuesIn(MODES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmulatedMono, LightPenRegistersCannotBeWritten)
{
    std::unique_ptr<EmulatedDevice> mono = MakeEmulatedMono(MonoMode::Text);
    mono->Out(0x3B4, 0x10);
    mono->Out(0x3B5, 0x12);
    EXPECT_EQ(ReadCrtc(*mono, 0x10), 0);
}

TEST(EmulatedMono, DecodesTheCrtcLightPenAndStatusPorts)
{
    std::unique_ptr<EmulatedDevice> mono = MakeEmulatedMono(MonoMode::Text);
    for (USHORT port : {0x3B4, 0x3B5, 0x3B9, 0x3BA, 0x3BB})
        EXPECT_TRUE(mono->Decodes(port)) << std::hex << port;
    for (USHORT port : {0x3B3, 0x3B6, 0x3BC, 0x3DA, 0x3C0})
        EXPECT_FALSE(mono->Decodes(port)) << std::hex << port;
}

} // namespace
