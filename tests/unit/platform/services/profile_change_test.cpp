// SPDX-License-Identifier: MIT
// What a settled change of the profile means: which lines refuse a file and
// the line they name, and the run of an edit, a repeat, a save of this
// process, a damaged file, a removed one and its return.
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "profile_change.h"
#include "profile_file.h"
#include "profile_text.h"

namespace fs = std::filesystem;

namespace {

// Checks which line of a profile text is reported as faulty, and what a change check answers while
// a real file is edited, damaged, removed and put back. The first half is a table of texts run
// through FirstFaultyLine. In the second, the fixture writes a starting file and builds the check
// on it, and the tests alternate Edit and Check. The check remembers what it saw, so each answer
// depends on the steps before it and their order matters.
struct FaultCase {
    const char* name;
    std::string text;
    size_t line; // 0: every line reads
};

TEST(ProfileFaultTest, TheFirstLineThatDoesNotReadIsNamed)
{
    const std::string tooLong = "[Orvane]\nKey = " + std::string(MAX_PROFILE_LINE, 'x') + "\n";
    // Two rows depend on how they are spelled. The space after \x01 ends the escape, which would
    // otherwise take in the b as a hex digit. The NUL row gives its length, 9 + 1 + 1 = 11,
    // because a plain C string would end at the NUL.
    const FaultCase cases[] = {
        {"an empty file", "", 0},
        {"what orvane writes", "[Orvane]\nConfig = hex:01000004000001000100010001002c01\n", 0},
        {"comments, blanks, plain and quoted values, CRLF",
         "; mine\r\n# too\r\n\r\n[System]\r\nLockCommand = i3lock -n\r\nWarnCommand = \" x \"\r\n", 0},
        {"a last line without its newline", "[Orvane]\nConfig = hex:00", 0},
        {"a line that is nothing", "[Orvane]\nConfig = hex:00\nConfig hex:01\n", 3},
        {"an entry without a key", "[Orvane]\n = 5\n", 2},
        {"odd hex digits", "[Orvane]\nConfig = hex:0\n", 2},
        {"a bad hex digit", "[Orvane]\nConfig = hex:0g\n", 2},
        {"a control character in a value", std::string("[System]\nLockCommand = a\x01 b\n"), 2},
        {"a NUL byte", std::string("[Orvane]\n\0\n", 11), 2},
        {"a line too long", tooLong, 2},
        {"a header cut short", "[Orvane\nConfig = hex:00\n", 1},
        {"the first of two", "x\ny\n", 1},
    };
    for (const FaultCase& c : cases) {
        const std::optional<ProfileFault> fault = FirstFaultyLine(c.text);
        // No fault counts as 0, so good and bad rows share one comparison.
        EXPECT_EQ(fault ? fault->line : 0, c.line) << c.name;
        if (fault) {
            EXPECT_NE(std::string(fault->what), "") << c.name;
        }
    }
}

class ProfileChangeTest : public testing::Test {
protected:
    ~ProfileChangeTest() override { fs::remove_all(folder); }

    static fs::path MakeFolder()
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // string literal.
        char pattern[] = "/tmp/profile-change-XXXXXX";
        return mkdtemp(pattern);
    }
    // As editors save: a new file renamed over the old one.
    void Edit(std::string_view text)
    {
        const fs::path temporary = folder / ".profile.ini.swp";
        // The unnamed stream is closed at the end of this statement, so the whole text is in the
        // file before the rename puts it in place.
        std::ofstream(temporary, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        fs::rename(temporary, path);
    }
    ProfileChange Check()
    {
        // Emptied first, so the message holds only what this one check said.
        message.clear();
        return check.Check(message);
    }

    const fs::path folder = MakeFolder();
    const fs::path path = folder / "profile.ini";
    // Exists for its initialiser alone: members are initialised in order of declaration, so the
    // file is written after `path` is known and before `check` is built. Keep it between the two.
    const bool written = (Edit("[Orvane]\nConfig = hex:00\n"), true);
    ProfileChangeCheck check{path.string()};
    std::string message;
};

TEST_F(ProfileChangeTest, OnlyANewTextOfOthersIsApplied)
{
    EXPECT_EQ(Check(), ProfileChange::None) << "the text there at the start is the one in use";
    Edit("[Orvane]\nConfig = hex:01\n");
    EXPECT_EQ(Check(), ProfileChange::Apply);
    EXPECT_EQ(Check(), ProfileChange::None) << "one edit applies once";
    Edit("[Orvane]\nConfig = hex:01\n");
    EXPECT_EQ(Check(), ProfileChange::None) << "the same text saved again";

    // The check is not handed this save, yet must tell it from an edit: the same kind of change
    // made through Edit gives Apply.
    ASSERT_TRUE(
        RewriteProfileFile(path.string(), [](std::string_view) { return std::string("[Orvane]\nConfig = hex:02\n"); }));
    EXPECT_EQ(Check(), ProfileChange::None) << "this process's own save";
    Edit("[Orvane]\nConfig = hex:03\n");
    EXPECT_EQ(Check(), ProfileChange::Apply) << "an edit after an own save";
    EXPECT_EQ(message, "");
}

TEST_F(ProfileChangeTest, ADamagedFileIsRefusedOnceWithItsLineAndTheMendedOneApplies)
{
    Edit("[Orvane]\n; a comment\nConfig = hex:0x\n");
    EXPECT_EQ(Check(), ProfileChange::Refuse);
    EXPECT_EQ(message,
              "orvane: " + path.string() +
                  " line 3: its value has a control character or bad hex digits; keeping the settings in use");
    EXPECT_EQ(Check(), ProfileChange::None) << "said once for one text";
    Edit("[Orvane]\n; a comment\nConfig = hex:04\n");
    EXPECT_EQ(Check(), ProfileChange::Apply);
}

TEST_F(ProfileChangeTest, ARemovedFileKeepsTheSettingsAndItsReturnApplies)
{
    fs::remove(path);
    EXPECT_EQ(Check(), ProfileChange::None);
    EXPECT_EQ(message, "");
    Edit("[Orvane]\nConfig = hex:00\n");
    EXPECT_EQ(Check(), ProfileChange::None) << "back as it was: nothing to change";
    // No check runs between removal and return, so the check sees only the new text.
    fs::remove(path);
    Edit("[Orvane]\nConfig = hex:05\n");
    EXPECT_EQ(Check(), ProfileChange::Apply);
}

TEST_F(ProfileChangeTest, AnUnreadableFileIsRefused)
{
    fs::remove(path);
    // A directory in the file's place exists but cannot be read as a file, even by root, whom
    // permission bits would not stop. Unlike a missing file, it is refused.
    fs::create_directory(path);
    EXPECT_EQ(Check(), ProfileChange::Refuse);
    EXPECT_EQ(message, "orvane: " + path.string() + " cannot be read; keeping the settings in use");
}

} // namespace
