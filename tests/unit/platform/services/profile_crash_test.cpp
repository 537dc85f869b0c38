// SPDX-License-Identifier: MIT
// A save killed with SIGKILL at a random moment leaves the profile as it was
// before that save or as it is after it, never anything in between.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "platform/profile_store.h"

namespace fs = std::filesystem;

namespace {

NationalSettings NoNationalSettings() { return {}; }

const std::string positionPrefix = "; kept by every save\n[Other]\nx = 1\n\n[Orvane]\nPosition = hex:";
const std::string positionSuffix = "\nConfig = hex:0100\n# trailing comment\n";
constexpr size_t positionDigits = 32;

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole profile as some save left it: the fixed lines around a 16-byte
// rectangle whose bytes all hold the same value.
bool IsWholeProfile(const std::string& text)
{
    if (text.size() != positionPrefix.size() + positionDigits + positionSuffix.size() ||
        !text.starts_with(positionPrefix) || !text.ends_with(positionSuffix))
        return false;
    const std::string digits = text.substr(positionPrefix.size(), positionDigits);
    for (size_t i = 2; i < positionDigits; i += 2)
        if (digits.compare(i, 2, digits, 0, 2) != 0)
            return false;
    return true;
}

// Saves one rectangle after another, telling the parent of each finished save.
[[noreturn]] void SaveForever(const fs::path& path, BYTE value, int doneSignal)
{
    ProfileStore store(path.string(), NoNationalSettings);
    for (;; ++value) {
        BYTE rect[16];
        std::fill(std::begin(rect), std::end(rect), value);
        store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Position", rect, sizeof rect);
        if (write(doneSignal, "s", 1) != 1)
            _exit(1);
    }
}

std::chrono::microseconds TimeOfOneSave(const fs::path& path)
{
    const auto started = std::chrono::steady_clock::now();
    ProfileStore(path.string(), NoNationalSettings)
        .WriteProfileData(HINI_USERPROFILE, "Orvane", "Position", std::string(16, '\0').data(), 16);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
}

// A private folder, removed however the test ends.
struct CrashFolder {
    CrashFolder()
    {
        char pattern[] = "/tmp/profile-crash-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~CrashFolder() { fs::remove_all(path); }
    fs::path path;
};

TEST(ProfileCrashTest, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile)
{
    const CrashFolder crashFolder;
    const fs::path& folder = crashFolder.path;
    const fs::path path = folder / "profile.ini";
    std::ofstream(path) << positionPrefix << std::string(positionDigits, '0') << positionSuffix;

    // Each child finishes zero or one save; the kill then lands somewhere in
    // the next one or just after it.
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> finishedSaves(0, 1);
    std::uniform_int_distribution<long> delay(0, TimeOfOneSave(path).count() * 3 / 2 + 50);
    std::string previous = ReadText(path);
    constexpr int rounds = 200;
    int changes = 0;
    int killedInsideASave = 0;
    for (int round = 0; round < rounds; ++round) {
        int doneSignal[2];
        ASSERT_EQ(pipe(doneSignal), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(path, static_cast<BYTE>(random()), doneSignal[1]);
        close(doneSignal[1]);
        char done;
        for (int saves = finishedSaves(random); saves > 0; --saves)
            ASSERT_EQ(read(doneSignal[0], &done, 1), 1);
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(doneSignal[0]);

        const std::string text = ReadText(path);
        ASSERT_TRUE(IsWholeProfile(text)) << "after round " << round << ":\n" << text;
        changes += text != previous;
        previous = text;
        // Only a save killed halfway leaves its temporary file; the next save removes it.
        const auto files = std::distance(fs::directory_iterator(folder), {});
        ASSERT_LE(files, 2);
        killedInsideASave += files == 2;
    }
    EXPECT_GT(changes, rounds / 4);
    EXPECT_GT(killedInsideASave, rounds / 10);
}

} // namespace
