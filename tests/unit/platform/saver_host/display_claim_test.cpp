// SPDX-License-Identifier: MIT
// The saver's hook is one per X display: the name a display goes by, and the
// claim on its hook that a second process on the same display is refused.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "display_key.h"
#include "hook_claim.h"
#include "private_runtime.h"

namespace fs = std::filesystem;

namespace {

TEST(DisplayKeyTest, OneNamePerDisplayHoweverItIsWritten)
{
    const struct {
        const char* display;
        const char* key;
    } cases[] = {
        {":0", ":0"},
        {":0.1", ":0"},
        {"unix:0", ":0"},
        {"unix:3.0", ":3"},
        {"localhost:10.0", "localhost:10"},
        {"my.host.example:2.1", "my.host.example:2"},
        {"/tmp/launch-x/org.x:0", "_tmp_launch-x_org.x:0"},
        {"", "none"},
        {nullptr, "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayKey(c.display), c.key) << (c.display ? c.display : "(unset)");
}

class HookClaimTest : public testing::Test {
protected:
    ~HookClaimTest() override
    {
        ReleaseDisplayHook();
    }

    // Claims the hook in a child process on `display` with `claim`; its
    // stderr lands in the file `said`. True when the child got the hook.
    bool ClaimElsewhere(const char* display, bool (*claim)() = ClaimDisplayHook)
    {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            ReleaseDisplayHook(); // a fork shares the parent's claim; this one is to stand alone
            setenv("DISPLAY", display, 1);
            std::freopen(Said().c_str(), "w", stderr);
            const bool claimed = claim();
            std::fflush(stderr); // a stream reopened on a file is buffered, and _exit flushes nothing
            _exit(claimed ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::string Said() const { return (folder_ / "said").string(); }
    std::string SaidText() const
    {
        std::stringstream text;
        text << std::ifstream(Said()).rdbuf();
        return text.str();
    }

private:
    PrivateRuntime runtime_;

protected:
    const fs::path folder_ = runtime_.Folder();
};

TEST_F(HookClaimTest, ASecondProcessOnTheDisplayIsRefusedAndSaysWhoHasIt)
{
    ASSERT_TRUE(ClaimDisplayHook());
    EXPECT_TRUE(ClaimDisplayHook()) << "claiming again in the holder changes nothing";

    EXPECT_FALSE(ClaimElsewhere(":41.0"));
    EXPECT_NE(SaidText().find("display :41 already runs in process " + std::to_string(getpid())), std::string::npos)
        << SaidText();
    EXPECT_TRUE(ClaimElsewhere(":42")) << "another display has a hook of its own";
    EXPECT_TRUE(SaidText().empty()) << SaidText();
}

TEST_F(HookClaimTest, TheHookIsFreeAgainOnceItsHolderReleasesItOrEnds)
{
    ASSERT_TRUE(ClaimDisplayHook());
    ReleaseDisplayHook();
    EXPECT_TRUE(ClaimElsewhere(":41"));

    // A child that ends while holding it leaves it free too.
    EXPECT_TRUE(ClaimElsewhere(":41"));
    EXPECT_TRUE(ClaimDisplayHook());
}

TEST_F(HookClaimTest, ARetryWhileTheHolderRunsSaysNothingAndGetsTheHookOnceItHasEnded)
{
    ASSERT_TRUE(ClaimDisplayHook());
    EXPECT_FALSE(ClaimElsewhere(":41", RetryDisplayHook));
    EXPECT_TRUE(SaidText().empty()) << SaidText();

    ReleaseDisplayHook();
    EXPECT_TRUE(ClaimElsewhere(":41", RetryDisplayHook));
}

// A claim that cannot be had fails closed: the process says why, and the
// waiting copy's retries say nothing and get nothing either.
TEST_F(HookClaimTest, AClaimFileThatCannotBeOpenedIsNeverTakenForClaimed)
{
    fs::create_directory(folder_ / "tessmir-hook@:41");
    EXPECT_FALSE(ClaimElsewhere(":41"));
    EXPECT_NE(SaidText().find("display :41 cannot be claimed: " + (folder_ / "tessmir-hook@:41").string() +
                              " cannot be opened (Is a directory); this process runs the clock only"),
              std::string::npos)
        << SaidText();
    EXPECT_FALSE(ClaimElsewhere(":41", RetryDisplayHook));
    EXPECT_TRUE(SaidText().empty()) << SaidText();

    fs::remove(folder_ / "tessmir-hook@:41");
    EXPECT_TRUE(ClaimElsewhere(":41", RetryDisplayHook)) << "a claim file that can be had again is taken";
}

} // namespace
