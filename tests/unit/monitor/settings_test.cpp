// SPDX-License-Identifier: MIT
// Loading and saving the settings record and the window rectangle: the default
// place from the clock text, the fit of a stored window, the size rules of the
// profile entries and the saver-only platform's override.
#include "program_fixture.h"
#include "program_state.h"
#include "settings.h"

namespace {

using SettingsTest = ProgramTest;

// The fake's text box is 150 wide and 16 high (client height 38); its screen is
// 1024 x 768 and its frame border 3 pixels.
struct PositionCase {
    const char* name;
    std::vector<BYTE> stored; // empty: no entry
    // Outer frame edges in the order left, bottom, right, top, with y growing upwards.
    RECTL expectedFrame;
};

// Makes a profile entry of any length from a rectangle. With 15 bytes the last byte of the
// rectangle is lost, with 17 a filler byte follows it, and with 16 the image is exact.
std::vector<BYTE> Bytes(const RECTL& rect, size_t size)
{
    std::vector<BYTE> bytes(size, 0xAB);
    std::memcpy(bytes.data(), &rect, std::min<size_t>(size, sizeof rect));
    return bytes;
}

class PositionTest : public ProgramTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(PositionTest, LoadsTheFrameRectangle)
{
    const PositionCase& c = GetParam();
    // An empty vector stores nothing at all, which differs from storing an entry of length zero.
    if (!c.stored.empty())
        StoreEntry("Position", c.stored.data(), c.stored.size());
    LoadSettings();
    EXPECT_EQ(windowRect, c.expectedFrame);
}

// The client area is 150 by 38 and sits 8 pixels from the right and top edges of the screen: 1024
// - 8 = 1016 and 768 - 8 = 760. The border then adds 3 pixels on each side, which makes the frame
// 156 by 44.
const RECTL defaultFrame = {866 - 3, 722 - 3, 1016 + 3, 760 + 3};

// The stored width is replaced by the current 156, and the left edge decides which side stays.
// From 839 on the right edge is kept, so left becomes 1045 - 156 = 889; at 838 the left edge is
// kept and right becomes 994. In the wrapping rows, 2147483547 + 156 passes the largest 32-bit
// value and comes out as -2147483593.
INSTANTIATE_TEST_SUITE_P(
    Settings, PositionTest,
    ::testing::Values(
        PositionCase{"NoEntryGivesTopRightCorner", {}, defaultFrame},
        PositionCase{"FifteenBytesCountAsMissing", Bytes({10, 10, 100, 100}, 15), defaultFrame},
        PositionCase{"SeventeenBytesCountAsMissing", Bytes({10, 10, 100, 100}, 17), defaultFrame},
        PositionCase{"AtTheRightMarginKeepsTheRightEdge", Bytes({839, 100, 1045, 150}, 16), {889, 100, 1045, 150}},
        PositionCase{"OnePixelLeftKeepsTheLeftEdge", Bytes({838, 100, 1045, 150}, 16), {838, 100, 994, 150}},
        PositionCase{"OffScreenIsUsedAsStored", Bytes({-500, -300, -100, -250}, 16), {-500, -300, -344, -250}},
        PositionCase{"HeightIsNeverRecomputed", Bytes({10, 10, 400, 500}, 16), {10, 10, 166, 500}},
        // Any 16 bytes are a valid entry: the fit's sums wrap in 32 bits.
        PositionCase{"LeftEdgePlusWidthWraps", Bytes({2147483547, 100, 2147483597, 150}, 16),
                     {2147483547, 100, -2147483593, 150}},
        PositionCase{"RightEdgeMinusWidthWraps", Bytes({900, 100, -2147483600, 150}, 16),
                     {2147483540, 100, -2147483600, 150}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ConfigOfAnyOtherSizeGivesAllDefaults)
{
    // The record is 18 bytes long, so these are no entry data, one byte short, one byte over and
    // exactly double.
    for (size_t size : {0u, 17u, 19u, 36u}) {
        std::vector<BYTE> bytes(size, 0x77);
        StoreEntry("Config", bytes.data(), bytes.size());
        // Fills the record with values that are not defaults, so that a field the load leaves
        // alone would show up.
        StoreConfig({9, 9, 9, 9, 9, 9, 9, 9, 9});
        LoadSettings();
        EXPECT_EQ(SnapshotConfig(), DEFAULT_CONFIG) << size << " bytes";
    }
}

TEST_F(SettingsTest, MissingConfigGivesAllDefaults)
{
    LoadSettings();
    EXPECT_EQ(SnapshotConfig(), DEFAULT_CONFIG);
    EXPECT_EQ(settingsDialogId, IDD_SETTINGS_FULL);
}

TEST_F(SettingsTest, StoredRecordOutsideTheDialogRangesIsUsedUnchanged)
{
    // The ranges belong to the dialog, not to loading: an interval of 90, a minimum of 5 and
    // switches holding 7 and 2 must all survive as stored.
    const CONFIGRECORD<USHORT> stored = {90, 5, 7, 0, 2, 0, 0, 0, 5};
    StoreEntry("Config", &stored, sizeof stored);
    LoadSettings();
    EXPECT_EQ(SnapshotConfig(), stored);
}

// A zero interval would leave the sampler spinning; only that field changes.
TEST_F(SettingsTest, StoredZeroUpdateIntervalBecomesOneSecond)
{
    const CONFIGRECORD<USHORT> stored = {0, 5, 7, 0, 2, 0, 0, 0, 5};
    StoreEntry("Config", &stored, sizeof stored);
    LoadSettings();
    // Copied from the stored record, so the other out-of-range values must come through the
    // correction untouched.
    CONFIGRECORD<USHORT> expected = stored;
    expected.updateInterval = 1;
    EXPECT_EQ(SnapshotConfig(), expected);
}

// The boundary lies between 19 and 20. From 20 on, the bean count goes off, the interval becomes 1
// and the saver-only dialog is chosen, while the stored minimum of 4096 and delay of 900 remain.
TEST_F(SettingsTest, VersionDecidesTheOverrideAndTheDialog)
{
    struct Row {
        uint8_t version;
        USHORT beanCount, updateInterval, dialog;
    };
    const CONFIGRECORD<USHORT> stored = {30, 4096, 1, 0, 1, 0, 1, 0, 900};
    for (const Row& row : {Row{10, 1, 30, IDD_SETTINGS_FULL}, Row{19, 1, 30, IDD_SETTINGS_FULL},
                           Row{20, 0, 1, IDD_SETTINGS_SAVER}, Row{30, 0, 1, IDD_SETTINGS_SAVER}}) {
        osMajorVersion = row.version;
        StoreEntry("Config", &stored, sizeof stored);
        LoadSettings();
        CONFIGRECORD<USHORT> expected = stored;
        expected.beanCount = row.beanCount;
        expected.updateInterval = row.updateInterval;
        EXPECT_EQ(SnapshotConfig(), expected) << int(row.version);
        EXPECT_EQ(settingsDialogId, row.dialog) << int(row.version);
    }
    EXPECT_EQ(platform.Count("PrfWriteProfileData"), 0u) << "the override is not written at load";
}

// No entry is stored here, so the override has to be applied after the defaults are filled in and
// not only to a loaded record.
TEST_F(SettingsTest, VersionTwentyOverridesTheDefaultsToo)
{
    osMajorVersion = 20;
    LoadSettings();
    EXPECT_EQ(ConfigRecord.beanCount, 0);
    EXPECT_EQ(ConfigRecord.updateInterval, 1);
    EXPECT_EQ(ConfigRecord.saverDelay, 300);
}

TEST_F(SettingsTest, SaveWritesPositionThenConfigAsRawImages)
{
    windowRect = {-1, 2, 0x12345, 4};
    StoreConfig({1, 1024, 0, 1, 1, 1, 1, 1, 300});
    SaveSettings();
    EXPECT_EQ(platform.Calls("PrfWriteProfileData"),
              (std::vector<std::string>{"PrfWriteProfileData(-1,Orvane,Position,16)",
                                        "PrfWriteProfileData(-1,Orvane,Config,18)"}));
    // Each edge is a 32-bit little-endian value: -1 is four FF bytes, and 0x12345 is 45 23 01 00.
    const std::vector<BYTE> position = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x45, 0x23, 0x01, 0, 4, 0, 0, 0};
    // Nine 16-bit values without padding, low byte first: the minimum 1024 is 00 04 and the delay
    // 300 is 2C 01.
    const std::vector<BYTE> config = {1, 0, 0, 4, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0x2C, 1};
    EXPECT_EQ(Entry("Position"), position);
    EXPECT_EQ(Entry("Config"), config);
}

TEST_F(SettingsTest, SaveThenLoadReproducesTheFrameRectangle)
{
    // All three frames are 156 wide, so the fit on loading has nothing to change. The last two
    // start beyond the right margin and are rebuilt from their right edge, for example 1056 - 156
    // = 900.
    for (const RECTL frame : {RECTL{100, 200, 256, 250}, RECTL{863, 719, 1019, 763}, RECTL{900, 5, 1056, 49}}) {
        windowRect = frame;
        SaveSettings();
        // Clears the rectangle so that the load, and not the value left from before the save, must
        // supply the result.
        windowRect = {};
        LoadSettings();
        EXPECT_EQ(windowRect, frame);
    }
}

} // namespace
