// SPDX-License-Identifier: MIT
// The command line: what each argument list is read as, and what is printed
// and returned for it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/command_line.h"

namespace {

// Checks how argument lists are read and what the program prints and returns for them. The table
// test calls ParseCommandLine alone and compares its result field by field. The fixture tests go
// through TakeCommandLine, which writes to the process's own streams and can change DISPLAY, so
// they capture the output, start from a known display name and put the variable back afterwards.
struct Case {
    std::vector<const char*> arguments;  // after the program name
    CommandAction action;
    const char* display;
    const char* problem;  // a part of it
};

CommandLine Parse(const std::vector<const char*>& arguments)
{
    // The program name takes slot 0, as in main. No null pointer follows the last argument, so the
    // count passed along is the sole bound of the list.
    std::vector<const char*> argv{"orvane"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, ReadsEachArgumentList)
{
    // Rows that look alike differ on purpose: a second -display replaces the first, --help wins
    // over an unknown option after it, and '-h' is known while '-d' is not.
    const Case cases[] = {
        {{}, CommandAction::Run, "", ""},
        {{"-display", ":7"}, CommandAction::Run, ":7", ""},
        {{"--display", "host:1.0"}, CommandAction::Run, "host:1.0", ""},
        {{"--display=:3"}, CommandAction::Run, ":3", ""},
        {{"-d", ":4"}, CommandAction::Misuse, "", "unknown option '-d'"},
        {{"-display", ":1", "-display", ":2"}, CommandAction::Run, ":2", ""},
        {{"--help"}, CommandAction::Help, "", ""},
        {{"-help"}, CommandAction::Help, "", ""},
        {{"-h"}, CommandAction::Help, "", ""},
        {{"--version"}, CommandAction::Version, "", ""},
        {{"-version"}, CommandAction::Version, "", ""},
        {{"-display", ":1", "--help"}, CommandAction::Help, ":1", ""},
        {{"--help", "--bogus"}, CommandAction::Help, "", ""},
        {{"--bogus"}, CommandAction::Misuse, "", "unknown option '--bogus'"},
        {{"--version", "x"}, CommandAction::Version, "", ""},
        {{"x"}, CommandAction::Misuse, "", "unknown option 'x'"},
        {{"-"}, CommandAction::Misuse, "", "unknown option '-'"},
        {{"---help"}, CommandAction::Misuse, "", "unknown option '---help'"},
        {{"-display"}, CommandAction::Misuse, "", "'-display' needs a display name"},
        {{"--display=:1", "--display"}, CommandAction::Misuse, "", "needs a display name"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.arguments)
            shown += std::string(a) + " ";
        SCOPED_TRACE("arguments: " + shown);
        const CommandLine line = Parse(c.arguments);
        EXPECT_EQ(line.action, c.action);
        // The display column is compared for a run alone; in the other rows it is not read.
        if (c.action == CommandAction::Run) {
            EXPECT_EQ(line.display, c.display);
        }
        // The problem column is a fragment sought anywhere in the message, so the wording around
        // it is free to change.
        EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
    }
}

// Keeps DISPLAY as it was before the test.
class TakeCommandLineTest : public testing::Test {
protected:
    TakeCommandLineTest()
    {
        // The value is copied because a later setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("DISPLAY"))
            oldDisplay = old;
        setenv("DISPLAY", ":99", 1);
    }
    ~TakeCommandLineTest() override
    {
        // An empty DISPLAY and an unset one look the same here, and both end up unset.
        if (oldDisplay.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", oldDisplay.c_str(), 1);
    }
    int Take(std::vector<const char*> argv)
    {
        argv.insert(argv.begin(), "orvane");
        return TakeCommandLine(static_cast<int>(argv.size()), argv.data(), "9.8.7");
    }
    std::string oldDisplay;
};

TEST_F(TakeCommandLineTest, HelpAndVersionGoToStandardOutputAndExitZero)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(Take({"--help"}), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    // rfind from position 0 can match at the very start and nowhere else, which makes this a
    // prefix test.
    EXPECT_EQ(help.rfind("Usage: orvane", 0), 0u) << help;
    EXPECT_NE(help.find("-display NAME"), std::string::npos);

    testing::internal::CaptureStdout();
    EXPECT_EQ(Take({"--version"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "orvane 9.8.7\n");
    EXPECT_STREQ(std::getenv("DISPLAY"), ":99");
}

TEST_F(TakeCommandLineTest, MisuseGivesTheUsageOnStandardErrorAndExitTwo)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Take({"--bogus"}), 2);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(error.rfind("orvane: unknown option '--bogus'\nUsage: orvane", 0), 0u) << error;
}

TEST_F(TakeCommandLineTest, ADisplayNameReachesTheEnvironmentOnlyWhenGiven)
{
    // A list that asks for a run gives -1, apart from the 0 of help and the 2 of misuse. This call
    // comes first because the next one replaces ':99'.
    EXPECT_EQ(Take({}), -1);
    EXPECT_STREQ(std::getenv("DISPLAY"), ":99");
    EXPECT_EQ(Take({"-display", ":5"}), -1);
    EXPECT_STREQ(std::getenv("DISPLAY"), ":5");
}

}  // namespace
