// SPDX-License-Identifier: MIT
// The two lines of the window: the band arithmetic, the memory text and the
// order of the draw calls of one paint.
#include "national_format.h"
#include "paint.h"
#include "program_fixture.h"
#include "sampler.h"
#include "settings.h"

namespace {

using PaintTest = ProgramTest;

// The offset is height * 9 / 19 in integers: 40 gives 360 / 19 = 18.9, cut to 18. Negative heights
// are cut towards zero as well.
TEST_F(PaintTest, BandOffsetIsNineNineteenthsTruncated)
{
    struct Row {
        LONG height, offset;
    };
    for (const Row& row : {Row{38, 18}, Row{40, 18}, Row{19, 9}, Row{0, 0}, Row{1, 0}, Row{-19, -9}})
        EXPECT_EQ(ClockBandOffset(row.height), row.offset) << row.height;
}

TEST_F(PaintTest, MemoryText)
{
    struct Row {
        uint64_t bytes;
        USHORT beanCount, capped;
        const char* text;
    };
    // The amount is bytes / 1024 rounded down, so 1023 bytes show as 0k. The suffix needs
    // beanCount: then "+" marks a capped count and "*" one that isn't, while capped alone adds
    // nothing. The last two rows need 64-bit arithmetic.
    for (const Row& row : {Row{2097152, 0, 1, "2048k free"}, Row{2097152, 0, 0, "2048k free"},
                           Row{33554432, 1, 1, "32768k free +"}, Row{5242880, 1, 0, "5120k free *"},
                           Row{1023, 0, 0, "0k free"}, Row{1048575, 0, 0, "1023k free"},
                           Row{25769803776ull, 0, 0, "25165824k free"},
                           Row{UINT64_MAX, 1, 1, "18014398509481983k free +"}}) {
        char buffer[64];
        FormatMemoryText(buffer, sizeof buffer, row.bytes, row.beanCount, row.capped);
        EXPECT_STREQ(buffer, row.text) << row.bytes;
    }
}

TEST_F(PaintTest, DrawsClockThenMemoryEachInItsBand)
{
    std::strcpy(dateTimeFormat, "clock");
    freeBytes = 6ull << 30; // above 4 GiB
    ConfigRecord.beanCount = 1;
    countCapped = 0;
    platform.clientRect = {0, 0, 150, 38};
    PaintDisplay(RecordingPlatform::client);
    EXPECT_EQ(platform.Journal(),
              (std::vector<std::string>{"WinBeginPaint(769,0,null)", "WinQueryWindowRect(769)",
                                        "WinDrawText(1024,-1,clock,0,18,150,38,7,0,34048)",
                                        "WinDrawText(1024,-1,6291456k free *,0,0,150,20,7,0,34048)",
                                        "WinEndPaint(1024)"}));
}

TEST_F(PaintTest, ZeroHeightWindowGivesTwoEmptyBands)
{
    std::strcpy(dateTimeFormat, "clock");
    platform.clientRect = {0, 0, 150, 0};
    PaintDisplay(RecordingPlatform::client);
    // Both lines are still drawn at height 0; the ASSERT stops the test before it indexes missing
    // entries.
    ASSERT_EQ(platform.drawnRects.size(), 2u);
    EXPECT_EQ(platform.drawnRects[0], (RECTL{0, 0, 150, 0}));
    EXPECT_EQ(platform.drawnRects[1], (RECTL{0, 0, 150, 0}));
}

// No sample has been taken: countCapped is still the fixture's 0, which selects "*".
TEST_F(PaintTest, BeanCountJustSwitchedOnShowsTheLastSuffix)
{
    ConfigRecord.beanCount = 1;
    freeBytes = 4096;
    PaintDisplay(RecordingPlatform::client);
    ASSERT_EQ(platform.drawnTexts.size(), 2u);
    EXPECT_EQ(platform.drawnTexts[0], "") << "no format yet: an empty clock line";
    EXPECT_EQ(platform.drawnTexts[1], "4k free *");
}

} // namespace
