// Platform settings from the [System] section of the user's profile, and the
// version the control program reports from them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/linux_services.h"
#include "platform/system_settings.h"

namespace fs = std::filesystem;

namespace {

// Points XDG_CONFIG_HOME at a private folder for the test's lifetime.
class SystemSettingsTest : public testing::Test {
protected:
    SystemSettingsTest()
    {
        char pattern[] = "/tmp/system-settings-XXXXXX";
        // The path returned points into the local array, so it is copied into the fs::path member
        // before the constructor ends.
        folder = mkdtemp(pattern);
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfigHome = old;
        // The last argument, 1, lets setenv replace a value that already exists; with 0 the user's
        // own folder would stay in force.
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    // Runs even after a failed expectation, so the variable is put back and the folder removed for
    // the next test in the process.
    ~SystemSettingsTest() override
    {
        oldConfigHome ? setenv("XDG_CONFIG_HOME", oldConfigHome->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(folder);
    }
    void WriteProfile(const std::string& text)
    {
        const fs::path profile = folder / "orvane" / "profile.ini";
        // The folder must exist before the stream opens, because ofstream creates files but no
        // directories. Repeated calls are fine: create_directories accepts a folder that is
        // already there.
        fs::create_directories(folder / "orvane");
        std::ofstream(profile) << text;
    }
    USHORT Version()
    {
        USHORT version = 0;
        // The expected 0 is the call's return code; the version itself comes back through the
        // pointer. EXPECT_EQ records a failure and goes on, so the starting 0 is returned if
        // nothing was stored.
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
    // WriteProfile is the only fixture code that makes this folder and this test does not call it,
    // so its presence would mean that a read had created it.
    EXPECT_FALSE(fs::exists(folder / "orvane"));
}

TEST_F(SystemSettingsTest, TheSystemSectionAnswers)
{
    WriteProfile("[Other]\nVersion = 30\n[System]\nVersion = 20\nPorts = hardware\nAdapters = vga 8514 mono\n");
    EXPECT_EQ(SystemSettingInt("Version", 10), 20);
    EXPECT_EQ(SystemSettingString("Ports", "emulated"), "hardware");
    EXPECT_EQ(SystemSettingString("Adapters", "vga"), "vga 8514 mono");
    // Display is missing from a section that does exist, so the fallback works per key and not
    // only when the whole profile is absent.
    EXPECT_EQ(SystemSettingString("Display", "vga"), "vga");
    EXPECT_EQ(Version(), 20 << 8);
}

TEST_F(SystemSettingsTest, DamagedSettingsGiveTheDefaults)
{
    // Each key is present but unusable, unlike the absent keys above, and each must still give the
    // caller's default.
    WriteProfile("[System]\nVersion = twenty\nPorts = hex:6\nDisplay = \x01\x02\n");
    EXPECT_EQ(SystemSettingInt("Version", 10), 10);
    EXPECT_EQ(SystemSettingString("Ports", "emulated"), "emulated");
    EXPECT_EQ(SystemSettingString("Display", "vga"), "vga");
    EXPECT_EQ(Version(), 10 << 8);
}

TEST_F(SystemSettingsTest, AVersionThatDoesNotFitAByteReportsTheDefault)
{
    // One value just above the byte range, one just below it, and one too large for a 32-bit
    // integer.
    for (const char* version : {"256", "-1", "99999999999"}) {
        WriteProfile(std::string("[System]\nVersion = ") + version + "\n");
        EXPECT_EQ(Version(), 10 << 8) << version;
    }
    // The upper bound itself is accepted: 255 << 8 is 65280, which still fits a USHORT.
    WriteProfile("[System]\nVersion = 255\n");
    EXPECT_EQ(Version(), 255 << 8);
}

} // namespace
