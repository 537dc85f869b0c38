// SPDX-License-Identifier: MIT
// The emulated palette DAC: the default palette it starts with, the indexes
// that advance by themselves and wrap at 256, six-bit entries that change once
// their blue arrives, and the all-black test the screen follows.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "emulated_dac.h"

namespace {

using Rgb = std::array<BYTE, 3>;

// Setting the read index first makes the result independent of where earlier reads stopped.
Rgb ReadEntry(EmulatedDac& dac, BYTE entry)
{
    dac.Out(EmulatedDac::READ_INDEX, entry);
    // A braced list evaluates its elements from left to right, so the three reads are sure to land
    // as red, green and blue.
    return {dac.In(EmulatedDac::DATA), dac.In(EmulatedDac::DATA), dac.In(EmulatedDac::DATA)};
}

// Three data writes complete exactly one entry, after which the write index stands on the next
// one.
void WriteEntry(EmulatedDac& dac, BYTE entry, Rgb colour)
{
    dac.Out(EmulatedDac::WRITE_INDEX, entry);
    for (BYTE component : colour)
        dac.Out(EmulatedDac::DATA, component);
}

struct EntryCase {
    int entry;
    Rgb colour;
};

class DefaultPaletteTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DefaultPaletteTest, StartsWithTheStandardVgaPalette)
{
    EmulatedDac dac;
    EXPECT_EQ(ReadEntry(dac, static_cast<BYTE>(GetParam().entry)), GetParam().colour);
}

// Components have six bits, so full strength is 63. The rows sample a grey ramp from 16 to 31, a
// ring of hues from 32 to 55 that runs from blue through red and green, and black at the end.
INSTANTIATE_TEST_SUITE_P(EmulatedDac, DefaultPaletteTest,
                         ::testing::Values(EntryCase{0, {0, 0, 0}}, EntryCase{1, {0, 0, 42}},
                                           EntryCase{6, {42, 21, 0}}, EntryCase{15, {63, 63, 63}},
                                           EntryCase{16, {0, 0, 0}}, EntryCase{23, {24, 24, 24}},
                                           EntryCase{31, {63, 63, 63}}, EntryCase{32, {0, 0, 63}},
                                           EntryCase{33, {16, 0, 63}}, EntryCase{36, {63, 0, 63}},
                                           EntryCase{40, {63, 0, 0}}, EntryCase{44, {63, 63, 0}},
                                           EntryCase{48, {0, 63, 0}}, EntryCase{52, {0, 63, 63}},
                                           EntryCase{55, {0, 16, 63}}, EntryCase{56, {31, 31, 63}},
                                           EntryCase{104, {0, 0, 28}}, EntryCase{247, {11, 12, 16}},
                                           EntryCase{248, {0, 0, 0}}, EntryCase{255, {0, 0, 0}}));

TEST(EmulatedDac, ReadingRunsOnAcrossEntriesAndWrapsAfterTheLast)
{
    EmulatedDac dac;
    dac.Out(EmulatedDac::READ_INDEX, 14);
    std::vector<BYTE> bytes;
    // Six reads after one index cover two entries: 14 gives 63, 63, 21 and 15 gives 63, 63, 63.
    for (int i = 0; i < 6; ++i)
        bytes.push_back(dac.In(EmulatedDac::DATA));
    EXPECT_EQ(bytes, (std::vector<BYTE>{63, 63, 21, 63, 63, 63}));

    // Entries 255 and 0 both start black, so entry 0 needs a colour of its own before the wrap can
    // be seen.
    WriteEntry(dac, 0, {1, 2, 3});
    dac.Out(EmulatedDac::READ_INDEX, 255);
    bytes.clear();
    for (int i = 0; i < 6; ++i)
        bytes.push_back(dac.In(EmulatedDac::DATA));
    EXPECT_EQ(bytes, (std::vector<BYTE>{0, 0, 0, 1, 2, 3}));
}

TEST(EmulatedDac, WritingRunsOnAcrossEntriesAndWrapsAfterTheLast)
{
    EmulatedDac dac;
    dac.Out(EmulatedDac::WRITE_INDEX, 255);
    for (BYTE value : {10, 11, 12, 20, 21, 22})
        dac.Out(EmulatedDac::DATA, value);
    EXPECT_EQ(ReadEntry(dac, 255), (Rgb{10, 11, 12}));
    EXPECT_EQ(ReadEntry(dac, 0), (Rgb{20, 21, 22}));
    // Six writes moved the write index from 255 to 0 and then to 1. The two reads in between must
    // not have moved it.
    EXPECT_EQ(dac.In(EmulatedDac::WRITE_INDEX), 1);
}

TEST(EmulatedDac, AnEntryChangesOnlyOnceItsBlueIsWrittenAndKeepsSixBits)
{
    EmulatedDac dac;
    dac.Out(EmulatedDac::WRITE_INDEX, 1);
    dac.Out(EmulatedDac::DATA, 0xFF);
    dac.Out(EmulatedDac::DATA, 0x40);
    // Red and green are only pending here, so the entry still shows its default. Reading it must
    // not disturb them.
    EXPECT_EQ(ReadEntry(dac, 1), (Rgb{0, 0, 42}));
    // This byte still counts as the blue. Keeping the low six bits turns 0xFF into 63, 0x40 into 0
    // and 0x41 into 1.
    dac.Out(EmulatedDac::DATA, 0x41);
    EXPECT_EQ(ReadEntry(dac, 1), (Rgb{63, 0, 1}));
}

TEST(EmulatedDac, NewIndexRestartsAtRed)
{
    EmulatedDac dac;
    dac.Out(EmulatedDac::WRITE_INDEX, 2);
    // This lone red is abandoned by the next index. If the count carried over, the 4 meant as red
    // for entry 3 would be taken as a green.
    dac.Out(EmulatedDac::DATA, 9);
    WriteEntry(dac, 3, {4, 5, 6});
    EXPECT_EQ(ReadEntry(dac, 2), (Rgb{0, 42, 0}));
    EXPECT_EQ(ReadEntry(dac, 3), (Rgb{4, 5, 6}));

    dac.Out(EmulatedDac::READ_INDEX, 3);
    // Leaves a read one component in. Without a restart, the next ReadEntry would begin at green.
    dac.In(EmulatedDac::DATA);
    EXPECT_EQ(ReadEntry(dac, 3), (Rgb{4, 5, 6}));
}

TEST(EmulatedDac, StateRegisterTellsWhetherReadingOrWritingWasSetUpLast)
{
    EmulatedDac dac;
    dac.Out(EmulatedDac::READ_INDEX, 0);
    // Reading this port gives the state, not the index written to it: 3 after a read index, 0
    // after a write index.
    EXPECT_EQ(dac.In(EmulatedDac::READ_INDEX), 0x03);
    dac.Out(EmulatedDac::WRITE_INDEX, 0);
    EXPECT_EQ(dac.In(EmulatedDac::READ_INDEX), 0x00);
}

TEST(EmulatedDac, AllBlackOnlyWhenEveryComponentOfEveryEntryIsZero)
{
    EmulatedDac dac;
    EXPECT_FALSE(dac.AllBlack());
    dac.Out(EmulatedDac::WRITE_INDEX, 0);
    // 256 entries of three components make 768 writes, which the index steps through by itself.
    for (int i = 0; i < 768; ++i)
        dac.Out(EmulatedDac::DATA, 0);
    EXPECT_TRUE(dac.AllBlack());
    // One blue step in a single entry is the smallest change that must end the black.
    WriteEntry(dac, 200, {0, 0, 1});
    EXPECT_FALSE(dac.AllBlack());
    WriteEntry(dac, 200, {0x40, 0x80, 0xC0}); // only the two high bits, which the DAC drops
    EXPECT_TRUE(dac.AllBlack());
}

} // namespace
