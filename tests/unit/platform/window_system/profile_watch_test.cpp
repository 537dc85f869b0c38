// SPDX-License-Identifier: MIT
// The profile watch on real inotify and FLTK's loop: an editor's burst of
// saves runs the program once, its own saves and a damaged file never, the
// damaged file's line is said on standard error, and a file removed and
// written anew is seen. One watch a process, so one run of events.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "platform/pm_profile.h"
#include "platform/pm_profile_watch.h"

namespace fs = std::filesystem;

namespace {

int changes = 0;
void Changed() { ++changes; }

// Runs the loop until the watch has run the program `expected` times (or a
// deadline only a fault reaches), then for `quiet` seconds more to see that
// nothing else comes; a quiet time longer than a burst's settling.
void RunUntil(int expected, double quiet = 1.0)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up = Clock::now() + std::chrono::seconds(30);
    while (changes < expected && Clock::now() < give_up)
        Fl::wait(0.05);
    const auto until = Clock::now() + std::chrono::duration<double>(quiet);
    while (Clock::now() < until)
        Fl::wait(0.05);
}

void Save(const fs::path& path, std::string_view text)
{
    const fs::path temporary = path.string() + "~";
    std::ofstream(temporary, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    fs::rename(temporary, path);
}

TEST(ProfileWatchTest, EachNewTextOfOthersRunsTheProgramOnce)
{
    char pattern[] = "/tmp/profile-watch-XXXXXX";
    const fs::path home = mkdtemp(pattern);
    const char* old = getenv("XDG_CONFIG_HOME");
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const fs::path path = home / "orvane" / "profile.ini";

    EXPECT_EQ(PrfWatchProfile(0, Changed), FALSE) << "only the user profile";
    ASSERT_EQ(PrfWatchProfile(HINI_USERPROFILE, Changed), TRUE);
    EXPECT_TRUE(fs::is_directory(home / "orvane")) << "the folder is made, to be watched";
    EXPECT_EQ(PrfWatchProfile(HINI_USERPROFILE, Changed), FALSE) << "one watch";

    for (const char* text : {"[Orvane]\n", "[Orvane]\nConfig = hex:01\n", "[Orvane]\nConfig = hex:0100\n"})
        Save(path, text);
    RunUntil(1);
    EXPECT_EQ(changes, 1) << "a burst of saves, once";

    const char data[] = {3, 0};
    ASSERT_EQ(PrfWriteProfileData(HINI_USERPROFILE, "Orvane", "Config", data, sizeof data), TRUE);
    RunUntil(1);
    EXPECT_EQ(changes, 1) << "an own save";

    testing::internal::CaptureStderr();
    Save(path, "[Orvane]\nConfig = hex:0300\nbroken\n");
    RunUntil(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(changes, 1) << "a damaged file";
    EXPECT_EQ(said,
              "orvane: " + path.string() +
                  " line 3: it is no [section], key = value, comment or blank line; "
                  "keeping the settings in use\n");

    fs::remove(path);
    RunUntil(1);
    EXPECT_EQ(changes, 1) << "a removed file";
    std::ofstream(path) << "[Orvane]\nConfig = hex:0500\n";
    RunUntil(2);
    EXPECT_EQ(changes, 2) << "written anew in place";

    old ? setenv("XDG_CONFIG_HOME", kept.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(home);
}

} // namespace
