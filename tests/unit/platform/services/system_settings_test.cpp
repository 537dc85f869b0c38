// SPDX-License-Identifier: MIT
// Platform settings from the [System] section of the user's profile, and the
// version the control program and the saver library report from them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/linux_control_program.h"
#include "platform/saver_host.h"
#include "platform/system_settings.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at a private folder for the test's lifetime.
class SystemSettingsTest : public testing::Test {
protected:
    // gtest builds a new fixture object for each test, so every test starts with an empty folder
    // and no profile.
    SystemSettingsTest()
    {
        // mkdtemp overwrites the X's in place, so the pattern must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/system-settings-XXXXXX";
        folder = mkdtemp(pattern);
        // The value is copied into a string before setenv runs, since setenv may invalidate the
        // pointer getenv returned. The optional stays empty if the variable was not set.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfigHome = old;
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~SystemSettingsTest() override
    {
        // An unset variable is removed again rather than set to an empty string, which getenv
        // would report as present.
        oldConfigHome ? setenv("XDG_CONFIG_HOME", oldConfigHome->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(folder);
    }
    // Opening the stream truncates the file, so each call replaces the whole profile. The
    // temporary stream closes at the end of its statement, which flushes the text before a test
    // reads it back.
    void WriteProfile(const std::string& text)
    {
        const fs::path profile = folder / "orvane" / "profile.ini";
        fs::create_directories(folder / "orvane");
        std::ofstream(profile) << text;
    }
    // The major version sits in the high byte and the low byte is 0: major 10 reads as 10 << 8 =
    // 2560.
    USHORT Version()
    {
        USHORT version = 0;
        EXPECT_EQ(LinuxControlProgram().GetVersion(&version), 0);
        return version;
    }

    fs::path folder;
    std::optional<std::string> oldConfigHome;
};

TEST_F(SystemSettingsTest, AbsentSettingsGiveTheDefaultsAndAreWrittenNowhere)
{
    EXPECT_EQ(SystemSettingInt("Version", 10), 10);
    EXPECT_EQ(SystemSettingString("Ports", "emulated"), "emulated");
    EXPECT_EQ(SystemSettingString("Adapters", "vga"), "vga");
    EXPECT_EQ(Version(), 10 << 8);
    // Checked after all the reads, so a read that created the profile folder would be caught here.
    EXPECT_FALSE(fs::exists(folder / "orvane"));
}

TEST_F(SystemSettingsTest, TheSystemSectionAnswers)
{
    // [Other] comes first with its own Version, so a reader that ignored section names could
    // answer 30 instead of 20.
    WriteProfile("[Other]\nVersion = 30\n[System]\nVersion = 20\nPorts = hardware\nAdapters = vga 8514 mono\n");
    EXPECT_EQ(SystemSettingInt("Version", 10), 20);
    EXPECT_EQ(SystemSettingString("Ports", "emulated"), "hardware");
    EXPECT_EQ(SystemSettingString("Adapters", "vga"), "vga 8514 mono");
    EXPECT_EQ(SystemSettingString("Display", "vga"), "vga");
    EXPECT_EQ(Version(), 20 << 8);
}

TEST_F(SystemSettingsTest, DamagedSettingsGiveTheDefaults)
{
    WriteProfile("[System]\nVersion = twenty\nPorts = hex:6\nDisplay = \x01\x02\n");
    EXPECT_EQ(SystemSettingInt("Version", 10), 10);
    EXPECT_EQ(SystemSettingString("Ports", "emulated"), "emulated");
    EXPECT_EQ(SystemSettingString("Display", "vga"), "vga");
    EXPECT_EQ(Version(), 10 << 8);
}

// The program and the library read one rule: a version that does not fit a
// byte, or is no number, reports the default.
TEST_F(SystemSettingsTest, ProgramAndLibraryReportTheSameVersion)
{
    // 0 and 255 are the accepted ends of the range, so a stored "0" reports 0 and not the default.
    // 256 is the first value refused: 256 << 8 is 65536, one more than a USHORT holds.
    const struct {
        const char* stored;
        USHORT major;
    } cases[] = {{"10", 10}, {"20", 20}, {"19", 19}, {"0", 0},      {"255", 255},
                 {"256", 10}, {"300", 10}, {"-1", 10}, {"twenty", 10}, {"99999999999", 10}};
    for (const auto& c : cases) {
        // The profile changes on each pass within one process, so the rows pass only if both
        // readers see the new text and not a value kept from an earlier row.
        WriteProfile(std::string("[System]\nVersion = ") + c.stored + "\n");
        USHORT library = 0;
        EXPECT_EQ(saverhost::DosGetVersion(&library), 0);
        EXPECT_EQ(Version(), c.major << 8) << c.stored;
        EXPECT_EQ(library, c.major << 8) << c.stored;
    }
}

} // namespace
