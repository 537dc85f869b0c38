// SPDX-License-Identifier: MIT
// Settings saved to the profile while the program runs: the watch is asked for
// once the saver is in, and what the program makes of each new profile it is
// told of: the start-up's rules, then the saver's fields as "Ok" hands them,
// and nothing at all for a profile that holds the settings in use.
#include <string>
#include <vector>

#include "lifecycle.h"
#include "program_fixture.h"
#include "program_state.h"
#include "settings.h"
#include "settings_dialog.h"
#include "settings_reload.h"

namespace {

using ReloadTest = ProgramTest;

// The settings in use before each change: the defaults but for the delay.
constexpr CONFIGRECORD<USHORT> LIVE = {1, 1024, 0, 1, 1, 1, 1, 1, 120};

struct ReloadCase {
    const char* name;
    std::vector<BYTE> stored; // the Config entry; empty: none
    USHORT installed;
    uint8_t version;
    CONFIGRECORD<USHORT> live;        // after the change
    std::vector<std::string> adjusts; // the saver's calls
};

std::vector<BYTE> Bytes(const CONFIGRECORD<USHORT>& record)
{
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    return {bytes, bytes + sizeof record};
}

TEST_F(ReloadTest, ANewProfileIsPutInForceByTheStartUpsRules)
{
    // clang-format off
    const ReloadCase cases[] = {
        {"an edited delay", Bytes({1, 1024, 0, 1, 1, 1, 1, 1, 42}), 1, 10, {1, 1024, 0, 1, 1, 1, 1, 1, 42},
         {"ADJUSTSAVER(1,42,1,1,1,1)"}},
        {"the saver switched off, one adapter left", Bytes({1, 1024, 0, 0, 0, 1, 0, 0, 300}), 1, 10,
         {1, 1024, 0, 0, 0, 1, 0, 0, 300}, {"ADJUSTSAVER(0,300,0,1,0,0)"}},
        {"the memory display's fields", Bytes({5, 2048, 1, 1, 1, 1, 1, 1, 300}), 1, 10,
         {5, 2048, 1, 1, 1, 1, 1, 1, 300}, {"ADJUSTSAVER(1,300,1,1,1,1)"}},
        {"the settings in use: nothing", Bytes(LIVE), 1, 10, LIVE, {}},
        {"a stored value is used as it is", Bytes({1, 1024, 0, 1, 1, 1, 1, 1, 5}), 1, 10,
         {1, 1024, 0, 1, 1, 1, 1, 1, 5}, {"ADJUSTSAVER(1,5,1,1,1,1)"}},
        {"an interval of 0 reads as the default", Bytes({0, 1024, 0, 1, 1, 1, 1, 1, 60}), 1, 10,
         {1, 1024, 0, 1, 1, 1, 1, 1, 60}, {"ADJUSTSAVER(1,60,1,1,1,1)"}},
        {"no record: the defaults", {}, 1, 10, DEFAULT_CONFIG, {"ADJUSTSAVER(1,300,1,1,1,1)"}},
        {"a record of the wrong size: the defaults", {1, 2, 3}, 1, 10, DEFAULT_CONFIG,
         {"ADJUSTSAVER(1,300,1,1,1,1)"}},
        {"saver-only platform: no bean counting, every second", Bytes({7, 2048, 1, 1, 1, 1, 1, 1, 90}), 1, 20,
         {1, 2048, 0, 1, 1, 1, 1, 1, 90}, {"ADJUSTSAVER(1,90,1,1,1,1)"}},
        {"no saver: the record only", Bytes({1, 1024, 0, 1, 1, 1, 1, 1, 42}), 0, 10,
         {1, 1024, 0, 1, 1, 1, 1, 1, 42}, {}},
    };
    // clang-format on
    for (const ReloadCase& c : cases) {
        RecordingPlatform fresh;
        StoreConfig(LIVE);
        if (!c.stored.empty())
            fresh.profileData["Orvane/Config"] = c.stored;
        saverInstalled = c.installed;
        osMajorVersion = c.version;
        ApplySavedSettings();
        EXPECT_EQ(SnapshotConfig(), c.live) << c.name;
        EXPECT_EQ(fresh.Calls("ADJUSTSAVER"), c.adjusts) << c.name;
        EXPECT_EQ(fresh.Count("PrfWriteProfileData"), 0u) << c.name << ": a change read is never written back";
    }
}

TEST_F(ReloadTest, TheWatchIsAskedForOnceTheSaverHasItsSettings)
{
    EXPECT_EQ(OrvaneMain(), 0);
    EXPECT_EQ(platform.Calls("PrfWatchProfile"), std::vector<std::string>{"PrfWatchProfile(-1)"});
    EXPECT_GT(platform.IndexOf("PrfWatchProfile"), platform.IndexOf("ADJUSTSAVER"));
    EXPECT_LT(platform.IndexOf("PrfWatchProfile"), platform.IndexOf("WinStartTimer"));
    EXPECT_EQ(platform.profileChanged, &ApplySavedSettings);
}

TEST_F(ReloadTest, WithoutAWatchTheProgramRunsOnTheSettingsReadAtStart)
{
    platform.watchProfileResult = FALSE;
    platform.messages = {{RecordingPlatform::client, WM_TIMER, TIMER_ID, 0, 0, {}}};
    EXPECT_EQ(OrvaneMain(), 0);
    EXPECT_EQ(platform.Count("ADVANCESAVER"), 1u);
    EXPECT_EQ(platform.Count("WinMessageBox"), 0u);
}

// The dialog's "Ok" saves; the watch that sees that file finds the settings
// in use, and the saver is not adjusted a second time.
TEST_F(ReloadTest, TheDialogsOwnSaveIsNotAppliedAgain)
{
    saverInstalled = 1;
    StoreConfig(LIVE);
    platform.numbers[ID_SAVERDELAY] = 600;
    platform.checks[ID_SAVERENABLED] = 1;
    SettingsDlgProc(RecordingPlatform::dialog, WM_COMMAND, DID_OK, 0);
    ASSERT_EQ(platform.Count("ADJUSTSAVER"), 1u);
    ApplySavedSettings();
    EXPECT_EQ(platform.Count("ADJUSTSAVER"), 1u);
    EXPECT_EQ(SnapshotConfig().saverDelay, 600);
}

} // namespace
