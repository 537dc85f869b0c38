// SPDX-License-Identifier: MIT
// The profile store on its INI file: round trips of binary, number and string
// entries, edits that keep every other byte of the file, damaged files and
// values, failed saves that leave the old file alone, and where the file lives.
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/profile_store.h"

namespace fs = std::filesystem;

namespace {

NationalSettings NoNationalSettings() { return {}; }

// A string literal with every byte, NULs included.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    // N counts the terminator the compiler adds, so it is dropped. Building from the pointer alone
    // would stop at the first NUL.
    return std::string(literal, N - 1);
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::vector<std::string> Lines(const std::string& text)
{
    // A last line counts with or without its newline, so a file that merely gained one at the end
    // compares equal. A '\r' stays part of its line.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every line of before is still in after, unchanged and in the same order.
bool KeepsEveryLine(const std::string& before, const std::string& after)
{
    const std::vector<std::string> old = Lines(before);
    const std::vector<std::string> now = Lines(after);
    // found counts the old lines met so far, in one pass over the new ones. With a, b before and
    // a, new, b after it goes 1, 1, 2 and both are kept; with b, a after it stops at 1.
    size_t found = 0;
    for (size_t i = 0; i < now.size() && found < old.size(); ++i)
        if (now[i] == old[found])
            ++found;
    return found == old.size();
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The store is built once per test, while the tests write the file behind its back and expect the
// next call to see it, so the store has to look at the file afresh each time.
class ProfileFileTest : public testing::Test {
protected:
    static fs::path MakeFolder()
    {
        char pattern[] = "/tmp/profile-store-XXXXXX";
        return mkdtemp(pattern);
    }
    ~ProfileFileTest() override
    {
        // One test makes the folder read-only; without this, a user other than root could not
        // remove the files in it.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }

    std::vector<BYTE> QueryData(const char* app, const char* key, ULONG capacity = 64)
    {
        std::vector<BYTE> buffer(capacity);
        ULONG size = capacity;
        if (!store.QueryProfileData(HINI_USERPROFILE, app, key, buffer.data(), &size))
            return {};
        // size comes back as the entry's full length, which can exceed what was copied. An absent
        // entry and an empty one both give an empty vector; Present tells them apart.
        buffer.resize(std::min(size, capacity));
        return buffer;
    }
    bool Present(const char* app, const char* key)
    {
        ULONG size = 0;
        return store.QueryProfileData(HINI_USERPROFILE, app, key, nullptr, &size) == TRUE;
    }
    BOOL Write(const char* app, const char* key, std::string_view data)
    {
        return store.WriteProfileData(HINI_USERPROFILE, app, key, data.data(), static_cast<ULONG>(data.size()));
    }
    std::string QueryString(const char* app, const char* key, const char* defaultValue)
    {
        char buffer[64];
        store.QueryProfileString(HINI_USERPROFILE, app, key, defaultValue, buffer, sizeof buffer);
        return buffer;
    }

    const fs::path folder = MakeFolder();
    const fs::path path = folder / "profile.ini";
    ProfileStore store{path.string(), NoNationalSettings};
};

TEST_F(ProfileFileTest, BinaryRecordsRoundTripAsLowercaseHex)
{
    const std::string rect = Bytes("\x10\x00\x00\x00\xff\xff\xff\xff\x7f\x00\x00\x80\x00\x01\xAB\xcd");
    const std::string config = Bytes("\x01\x00\x00\x04\x00\x00\x01\x00\x01\x00\x01\x00\x01\x00\x01\x00\x2c\x01");
    ASSERT_TRUE(Write("Orvane", "Position", rect));
    ASSERT_TRUE(Write("Orvane", "Config", config));

    EXPECT_EQ(QueryData("Orvane", "Position"), std::vector<BYTE>(rect.begin(), rect.end()));
    EXPECT_EQ(QueryData("Orvane", "Config"), std::vector<BYTE>(config.begin(), config.end()));
    EXPECT_EQ(ReadText(path), "[Orvane]\n"
                              "Position = hex:10000000ffffffff7f0000800001abcd\n"
                              "Config = hex:010000040000010001000100010001002c01\n");
}

TEST_F(ProfileFileTest, NumbersAndStringsRoundTripThroughTheirQueries)
{
    ASSERT_TRUE(Write("PM_National", "iDate", "1"));
    // The two bytes, '.' and a NUL, are stored as hex:2e00, and the string query ends at the NUL.
    ASSERT_TRUE(Write("PM_National", "sDate", Bytes(".\0")));
    ASSERT_TRUE(Write("Notes", "Greeting", "hello, world"));

    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", 7), 1);
    EXPECT_EQ(QueryString("PM_National", "sDate", "/"), ".");
    EXPECT_EQ(QueryString("Notes", "Greeting", ""), "hello, world");
    EXPECT_EQ(ReadText(path), "[PM_National]\niDate = hex:31\nsDate = hex:2e00\n\n"
                              "[Notes]\nGreeting = hex:68656c6c6f2c20776f726c64\n");
}

TEST_F(ProfileFileTest, EveryWrittenValueComesBackByteForByte)
{
    // Stored as they stand, " padded " would lose its blanks, "hex:41" would read as the letter A
    // and the quotes would go; written in hex, each comes back whole.
    const std::string cases[] = {"3333", " padded ", "hex:41", "\"quoted\"", Bytes("nul\0"), "", "caf\xc3\xa9"};
    for (const std::string& data : cases) {
        ASSERT_TRUE(Write("Orvane", "Value", data));
        const std::vector<BYTE> read = QueryData("Orvane", "Value");
        EXPECT_TRUE(Present("Orvane", "Value"));
        EXPECT_EQ(std::string(read.begin(), read.end()), data);
    }
}

TEST_F(ProfileFileTest, DataQueryCopiesAtMostTheBufferAndReportsTheFullLength)
{
    WriteText(path, "[Orvane]\nPosition = hex:0102030405\n");
    // The filler shows where copying stopped: with room for 3 of 5 bytes the fourth is still 0xEE,
    // while size reports 5.
    BYTE buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    ULONG size = 3;
    EXPECT_TRUE(store.QueryProfileData(HINI_USERPROFILE, "Orvane", "Position", buffer, &size));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + 4), (std::vector<BYTE>{1, 2, 3, 0xEE}));

    size = 0;
    EXPECT_TRUE(store.QueryProfileData(HINI_USERPROFILE, "Orvane", "Position", nullptr, &size));
    EXPECT_EQ(size, 5u);
    size = 16;
    EXPECT_FALSE(store.QueryProfileData(HINI_USERPROFILE, "Orvane", "Missing", buffer, &size));
    EXPECT_FALSE(store.QueryProfileData(HINI_USERPROFILE + 1, "Orvane", "Position", buffer, &size));
}

TEST_F(ProfileFileTest, PlainAndQuotedValuesReadAsTheirBytes)
{
    WriteText(path, "[Orvane]\nName =   two words  \nSpaced = \" x \"\nEmpty =\n");
    EXPECT_EQ(QueryData("Orvane", "Name"), (std::vector<BYTE>{'t', 'w', 'o', ' ', 'w', 'o', 'r', 'd', 's'}));
    EXPECT_EQ(QueryData("Orvane", "Spaced"), (std::vector<BYTE>{' ', 'x', ' '}));
    EXPECT_TRUE(Present("Orvane", "Empty"));
    EXPECT_EQ(QueryString("Orvane", "Empty", "default"), "");
}

TEST_F(ProfileFileTest, IntegerQueryTakesSixteenBitDecimalsOnly)
{
    // The query's default is -1, so that is the answer for whatever is not a whole decimal of 16
    // bits: 32768 is one too many, and 12abc is not cut to 12. hex:313200 holds the characters 1
    // and 2 and a NUL and reads as 12; hex:3 has half a byte and counts as damaged.
    const struct {
        const char* value;
        SHORT expected;
    } cases[] = {
        {"12", 12},      {"-31", -31},    {"+7", 7},         {"32767", 32767}, {"-32768", -32768},
        {"32768", -1},   {"-32769", -1},  {"12abc", -1},     {"0x10", -1},     {"", -1},
        {"hex:313200", 12}, {"hex:3", -1}, {"1 2", -1},      {"--1", -1},
    };
    for (const auto& c : cases) {
        WriteText(path, std::string("[App]\nNumber = ") + c.value + "\n");
        EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "App", "Number", -1), c.expected) << c.value;
    }
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "App", "Absent", 99), 99);
}

TEST_F(ProfileFileTest, StringQueryTruncatesAndFallsBackToTheDefault)
{
    WriteText(path, "[PM_National]\nsDate = -//-\nsTime = hex:2e0041\n");
    char buffer[4] = {'#', '#', '#', '#'};
    // The result counts the NUL: "-//-" is cut to three characters and gives 4, "." gives 2 and
    // the default "ab" gives 3. A buffer of size 0 gives 0 and is left as it was.
    EXPECT_EQ(store.QueryProfileString(HINI_USERPROFILE, "PM_National", "sDate", "/", buffer, 4), 4u);
    EXPECT_STREQ(buffer, "-//");
    EXPECT_EQ(store.QueryProfileString(HINI_USERPROFILE, "PM_National", "sTime", ":", buffer, 4), 2u);
    EXPECT_STREQ(buffer, ".");
    EXPECT_EQ(store.QueryProfileString(HINI_USERPROFILE, "PM_National", "iNone", "ab", buffer, 4), 3u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(store.QueryProfileString(HINI_USERPROFILE, "PM_National", "sDate", "/", buffer, 0), 0u);
    EXPECT_STREQ(buffer, "ab");
}

TEST_F(ProfileFileTest, WriteReplacesTheValueInPlaceAndKeepsEveryOtherByte)
{
    // Three Position entries compete here: the first belongs to another section and the last to a
    // repeated [Orvane]. Only the one in the first [Orvane] may change.
    const std::string before = "; orvane profile\n"
                               "\n"
                               "[Other]\n"
                               "Position = hex:ffff\n"
                               "  # indented comment\n"
                               "[Orvane]\n"
                               "  Position=hex:00   \n"
                               "Config = hex:0100\n"
                               "odd line without equals\n"
                               "\n"
                               "[Orvane]\n"
                               "Position = hex:02\n";
    WriteText(path, before);
    ASSERT_TRUE(Write("Orvane", "Position", std::string("\x01\x02", 2)));
    std::string expected = before;
    // The value's trailing blanks go with it, eight characters for nine, while the indentation and
    // the missing spaces around the equals sign stay.
    expected.replace(expected.find("hex:00   "), 9, "hex:0102");
    EXPECT_EQ(ReadText(path), expected);
}

TEST_F(ProfileFileTest, NewKeyGoesAfterTheLastEntryOfTheFirstMatchingSection)
{
    // The comment before [Other] goes with the next section, so the new line belongs above it,
    // right after Config.
    WriteText(path, "[Orvane]\nConfig = hex:01\n; about the next section\n\n[Other]\nx = 1\n[Orvane]\ny = 2\n");
    ASSERT_TRUE(Write("Orvane", "Position", std::string("\x05", 1)));
    EXPECT_EQ(ReadText(path), "[Orvane]\nConfig = hex:01\nPosition = hex:05\n; about the next section\n\n"
                              "[Other]\nx = 1\n[Orvane]\ny = 2\n");
}

TEST_F(ProfileFileTest, NewSectionGoesAtTheEndAfterABlankLine)
{
    // The last line has no newline: the write has to end it first, then add the blank line and the
    // section.
    WriteText(path, "[Other]\nx = 1");
    ASSERT_TRUE(Write("Orvane", "Count", "3"));
    EXPECT_EQ(ReadText(path), "[Other]\nx = 1\n\n[Orvane]\nCount = hex:33\n");
}

TEST_F(ProfileFileTest, CrlfLinesReadAndKeepTheirEndings)
{
    // The '\r' is part of the line ending, not of the value, and the line added for Config takes
    // the same ending.
    WriteText(path, "[Orvane]\r\nPosition = hex:0102\r\nName = abc\r\n[Other]\r\n");
    EXPECT_EQ(QueryData("Orvane", "Position"), (std::vector<BYTE>{1, 2}));
    EXPECT_EQ(QueryString("Orvane", "Name", ""), "abc");
    ASSERT_TRUE(Write("Orvane", "Position", std::string("\x03", 1)));
    ASSERT_TRUE(Write("Orvane", "Config", std::string("\x04", 1)));
    EXPECT_EQ(ReadText(path), "[Orvane]\r\nPosition = hex:03\r\nName = abc\r\nConfig = hex:04\r\n[Other]\r\n");
}

// A file that ends between "\r" and "\n" reads its last line whole, and a
// write after it adds the "\n" without changing what that line reads as (a
// '\r' that became half of a "\r\n" would bring a damaged value to life).
TEST_F(ProfileFileTest, ALastLineCutAfterItsCarriageReturnReadsTheSameBeforeAndAfterAWrite)
{
    // Once the new key lands in the section that the cut line ends, once in a new section after
    // it; either way the cut line first gets its newline.
    for (const char* app : {"System", "Orvane"}) {
        SCOPED_TRACE(app);
        const std::string text = "[System]\r\nPorts = hardware\r";
        WriteText(path, text);
        EXPECT_EQ(store.Entry("System", "Ports"), "hardware");
        ASSERT_TRUE(Write(app, "Fresh", "1"));
        EXPECT_EQ(store.Entry("System", "Ports"), "hardware");
        EXPECT_EQ(QueryString(app, "Fresh", ""), "1");
        EXPECT_TRUE(ReadText(path).starts_with(text + "\n"));
    }
}

TEST_F(ProfileFileTest, DamagedFilesAndValuesReadAsAbsentAndSurviveTheNextWrite)
{
    const std::string hugeLine = "[Orvane]\nPosition = hex:" + std::string(40000, '0') + "\n";
    std::string garbage;
    // Every byte value turns up, because 7919 is odd: i * 7919 + 13 runs through all 256
    // remainders in each 256 steps. The bytes are the same in every run.
    for (int i = 0; i < 4096; ++i)
        garbage.push_back(static_cast<char>((i * 7919 + 13) % 256));
    // The split literal in the NUL case keeps "\0" apart from the digits 02, which would otherwise
    // join it as one octal escape. The huge line holds 40000 valid hex digits and reads as absent
    // for its length alone.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"odd number of hex digits", "[Orvane]\nPosition = hex:010\n"},
        {"non-hex digit", "[Orvane]\nPosition = hex:01zz\n"},
        {"space inside hex", "[Orvane]\nPosition = hex:01 02\n"},
        {"control bytes in plain text", "[Orvane]\nPosition = \x01\x02\xff\x7f\n"},
        {"NUL in the value", Bytes("[Orvane]\nPosition = hex:01\0" "02\n")},
        {"NUL in the header", Bytes("[Orv\0ane]\nPosition = hex:01\n")},
        {"huge line", hugeLine},
        {"key outside any section", "Position = hex:0102\n[Orvane]\n"},
        {"binary garbage", garbage},
        {"garbage before the section", garbage + "\n[Orvane]\nPosition = hex:zz"},
        {"no newline at the end", "[Orvane]\nPosition = hex:0"},
        {"header not closed", "[Orvane\nPosition = hex:0102\n"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.text);
        EXPECT_FALSE(Present("Orvane", "Position"));
        EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "Orvane", "Position", 42), 42);

        ASSERT_TRUE(Write("Orvane", "Fresh", Bytes("\x00\x01")));
        const std::string after = ReadText(path);
        EXPECT_TRUE(KeepsEveryLine(c.text, after));
        EXPECT_EQ(QueryData("Orvane", "Fresh"), (std::vector<BYTE>{0, 1}));
    }
}

TEST_F(ProfileFileTest, NamesThatCannotBeWrittenAreRefusedAndTheFileIsUntouched)
{
    const std::string before = "[Orvane]\nConfig = hex:01\n";
    WriteText(path, before);
    // Written out, these would read back as something else: a=b would end at the equals sign,
    // outer blanks would be trimmed, "[x" would open a section, ; and # would start a comment and
    // a newline would split the line.
    const struct {
        const char* app;
        const char* key;
    } cases[] = {
        {"Orvane", "a=b"}, {"Orvane", " lead"}, {"Orvane", "trail "}, {"Orvane", "[x"}, {"Orvane", ";x"},
        {"Orvane", "#x"},  {"Orvane", ""},      {"", "Key"},          {" App", "Key"},  {"Orvane", "new\nline"},
        {nullptr, "Key"},  {"Orvane", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Write(c.app, c.key, "1")) << (c.app ? c.app : "null") << "/" << (c.key ? c.key : "null");
    EXPECT_FALSE(store.WriteProfileData(HINI_USERPROFILE + 1, "Orvane", "Config", "1", 1));
    // 20000 bytes would take 40000 hex digits, a length that the damaged-file test expects to read
    // as absent, so the write is refused rather than stored unreadable.
    EXPECT_FALSE(Write("Orvane", "Big", std::string(20000, '\x01')));
    EXPECT_EQ(ReadText(path), before);
}

TEST_F(ProfileFileTest, MissingFoldersAreCreatedPrivate)
{
    const fs::path nested = folder / "config" / "orvane" / "profile.ini";
    ProfileStore nestedStore(nested.string(), NoNationalSettings);
    ASSERT_TRUE(nestedStore.WriteProfileData(HINI_USERPROFILE, "Orvane", "Config", "\x01", 1));
    struct stat info;
    ASSERT_EQ(stat((folder / "config" / "orvane").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadText(nested), "[Orvane]\nConfig = hex:01\n");
}

TEST_F(ProfileFileTest, ALinkedProfileIsWrittenThroughToItsTarget)
{
    const fs::path target = folder / "kept-elsewhere.ini";
    WriteText(target, "[Orvane]\nConfig = hex:01\n");
    fs::create_symlink(target, path);
    // Putting a new file in place under the link's own name would replace the link; the save has
    // to work on the file it points to.
    ASSERT_TRUE(Write("Orvane", "Config", std::string("\x02", 1)));
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadText(target), "[Orvane]\nConfig = hex:02\n");
}

// Runs write in a child process that first applies limit, and returns its result.
template <typename Limit>
bool WriteInChild(ProfileStore& store, Limit limit)
{
    // The limits cannot all be taken back, so they are applied to a copy of the process that ends
    // after one write.
    const pid_t child = fork();
    if (child == 0) {
        limit();
        const BOOL written = store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Position", "0123456789abcdef", 16);
        _exit(written ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProfileFileTest, AWriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    const std::string before = "[Orvane]\nPosition = hex:01\n; keep me\n";
    WriteText(path, before);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // mkdtemp made the folder private; others need to read and enter it so that the dropped user
    // still reaches the profile and it is the save that fails.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root writes anywhere; it stands in for a user by dropping to "nobody".
    EXPECT_FALSE(WriteInChild(store, [] {
        if (geteuid() == 0 && setuid(65534) != 0)
            _exit(2);
    }));
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

TEST_F(ProfileFileTest, AWriteOntoAFullDiskFailsAndLeavesNoTemporaryFile)
{
    // The file is 9 + 18 + 101 = 128 bytes, twice the limit below, so a rewrite of the whole file
    // stops partway.
    const std::string before = "[Orvane]\nPosition = hex:01\n" + std::string(100, ';') + "\n";
    WriteText(path, before);
    EXPECT_FALSE(WriteInChild(store, [] {
        // Files may grow to 64 bytes: the save runs out of room halfway.
        const rlimit small{64, 64};
        // By default SIGXFSZ would kill the process at the limit. Ignored, it lets the write
        // return an error, so the store gets to clean up its temporary file.
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }));
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

TEST_F(ProfileFileTest, AnUnreadableProfileIsNeverOverwritten)
{
    // A directory under the profile's name exists but cannot be read as a file. The save has to
    // stop there and not go on as if the profile were empty.
    fs::create_directory(path);
    EXPECT_FALSE(Write("Orvane", "Config", "1"));
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(ProfileFileTest, ConcurrentSavesOfTwoProcessesKeepEveryEntry)
{
    constexpr int keysEach = 15;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            for (int k = 0; k < keysEach; ++k) {
                const std::string key = "Key" + std::to_string(c) + "_" + std::to_string(k);
                // A save rewrites the file around what it found there, so two processes must take
                // turns; otherwise one would put back a copy without the other's latest key. All 2
                // * 15 = 30 keys are looked for after both have ended.
                store.WriteProfileData(HINI_USERPROFILE, "Orvane", key.c_str(), "x", 1);
            }
            _exit(0);
        }
    }
    for (const pid_t child : children)
        waitpid(child, nullptr, 0);
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < keysEach; ++k)
            EXPECT_TRUE(Present("Orvane", ("Key" + std::to_string(c) + "_" + std::to_string(k)).c_str()));
}

TEST(UserProfilePathTest, FollowsXdgConfigHomeThenHomeThenThePasswordDatabase)
{
    const ScopedEnv home("HOME", "/home/someone");
    {
        const ScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(UserProfilePath(), "/xdg/config/orvane/profile.ini");
    }
    // XDG_CONFIG_HOME counts only as an absolute path; a relative one is passed over and HOME
    // decides.
    for (const char* unusable : {"", "relative/config"}) {
        const ScopedEnv config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(UserProfilePath(), "/home/someone/.config/orvane/profile.ini");
    }
    const ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    const ScopedEnv noHome("HOME", nullptr);
    const struct passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(UserProfilePath(), std::string(user->pw_dir) + "/.config/orvane/profile.ini");
}

TEST(UserProfilePathTest, AnEmptyPathFollowsTheEnvironmentAtEveryCall)
{
    char pattern[] = "/tmp/profile-env-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    ProfileStore store{std::string(), NoNationalSettings};
    {
        // The temporary path lives to the end of this declaration, which is long enough: ScopedEnv
        // hands the value to setenv, which copies it, and keeps no pointer to it.
        const ScopedEnv config("XDG_CONFIG_HOME", (root / "one").c_str());
        EXPECT_TRUE(store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Config", "1", 1));
        EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "Orvane", "Config", 0), 1);
    }
    const ScopedEnv config("XDG_CONFIG_HOME", (root / "two").c_str());
    // The same store now looks in a folder where nothing was saved, so the default comes back,
    // while the first file still holds its value.
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "Orvane", "Config", 0), 0);
    EXPECT_EQ(ReadText(root / "one" / "orvane" / "profile.ini"), "[Orvane]\nConfig = hex:31\n");
    fs::remove_all(root);
}

} // namespace
