// SPDX-License-Identifier: MIT
// The host's hook on the input the session chooses: asked for as the hook is
// set, told what was watched before, read for the screen's size and its
// monitors while it runs; a source that cannot start, or no choice at all,
// sets no hook and leaves the display's claim free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/saver_host.h"
#include "private_runtime.h"

namespace {

// Sets and releases the hook against a recording input source and companion, and compares the
// order in which the host calls them with an expected journal. The fixture registers the watchers,
// attaches a session and then empties the journal, so a test reads only what its own steps caused.
// Journal, input and companion are globals that outlive a single test, which is why the
// constructor puts `starts` back and the destructor undoes the hook, the session and the watchers.
std::vector<std::string> journal;

class RecordingInput final : public saverhost::InputSource {
public:
    bool starts = true;
    bool Start(PFNHOOK, std::string* why) override
    {
        journal.push_back("Start");
        // A refused start leaves the source stopped, so it then reports neither a valid size nor
        // monitors.
        running_ = starts;
        if (!starts)
            *why = "no such input";
        return starts;
    }
    void Stop() override
    {
        journal.push_back("Stop");
        running_ = false;
    }
    std::string Name() const override { return "recording"; }
    // Both values are filled in even while stopped; only the result says whether they count. 1824
    // is 1024 + 800, the two monitors side by side, and 768 is the taller one's height.
    bool ScreenSize(int* cx, int* cy) const override
    {
        *cx = 1824;
        *cy = 768;
        return running_;
    }
    void WatchScreenSize(saverhost::PFNSCREENSIZE watcher) override
    {
        // Withdrawing a watcher gets an entry of its own, so a test can tell it from setting one.
        journal.push_back(watcher ? "WatchScreenSize" : "WatchScreenSize none");
    }
    void WatchSaverState(saverhost::PFNSAVERSTATE state) override
    {
        journal.push_back(state ? "WatchSaverState" : "WatchSaverState none");
    }
    std::vector<MonitorArea> Monitors() const override
    {
        return running_ ? std::vector<MonitorArea>{{"A", 0, 0, 1024, 768}, {"B", 1024, 0, 800, 600}}
                        : std::vector<MonitorArea>{};
    }

private:
    bool running_ = false;
};

class RecordingCompanion final : public saverhost::HookCompanion {
public:
    void HookSet(const saverhost::SaverCalls&) override { journal.push_back("HookSet"); }
    void HookReleased() override { journal.push_back("HookReleased"); }
    void CountdownMoved() override { journal.push_back("CountdownMoved"); }
};

RecordingInput input;
RecordingCompanion companion;

saverhost::InputSource* ChooseRecording()
{
    journal.push_back("chooseInput");
    // A global's address, so the pointer stays good for a host that keeps it from one test to the
    // next.
    return &input;
}

BOOL Hook(HAB, QMSG*, USHORT) { return FALSE; }
void SizeWatcher(LONG, LONG) {}
void State(saverhost::SaverState*) {}

class HookInput : public ::testing::Test {
protected:
    HookInput()
    {
        input.starts = true;
        saverhost::WatchScreenSize(SizeWatcher);
        saverhost::ShareSaverCalls({State, nullptr, nullptr, nullptr});
        saverhost::AttachSession({&companion, ChooseRecording, nullptr});
        journal.clear(); // a source chosen by an earlier test stays the host's, and hears the watchers
    }
    ~HookInput() override
    {
        // Released while the session is still attached, so a test that ends with the hook set does
        // not leave the input running for the next. Where the test released it itself, this call
        // finds nothing and returns FALSE.
        saverhost::WinReleaseHook(0, 0, HK_INPUT, Hook, 0);
        saverhost::AttachSession({});
        saverhost::WatchScreenSize(nullptr);
        saverhost::ShareSaverCalls({});
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so the folder still exists when the hook is released.
    PrivateRuntime runtime_; // the display's claim, in a folder of the test's own
};

TEST_F(HookInput, IsChosenAsTheHookIsSetAndAnswersForTheScreenWhileItRuns)
{
    ASSERT_TRUE(saverhost::WinSetHook(0, 0, HK_INPUT, Hook, 0));
    // The watchers reach the source before it starts, and the companion hears of the hook only
    // once the source runs.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"chooseInput", "WatchScreenSize", "WatchSaverState", "Start", "HookSet"}));
    EXPECT_EQ(saverhost::WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN), 1824);
    EXPECT_EQ(saverhost::WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN), 768);
    ASSERT_EQ(saverhost::Monitors().size(), 2u);
    EXPECT_EQ(saverhost::Monitors()[1].name, "B");

    journal.clear();
    EXPECT_TRUE(saverhost::WinReleaseHook(0, 0, HK_INPUT, Hook, 0));
    // The reverse of setting: the companion is told first, then the source stops.
    EXPECT_EQ(journal, (std::vector<std::string>{"HookReleased", "Stop"}));
    EXPECT_TRUE(saverhost::Monitors().empty()) << "a stopped source sees no monitors";
    EXPECT_FALSE(saverhost::WinReleaseHook(0, 0, HK_INPUT, Hook, 0)) << "nothing left to release";
}

TEST_F(HookInput, WatchersGivenWhileItRunsReachIt)
{
    ASSERT_TRUE(saverhost::WinSetHook(0, 0, HK_INPUT, Hook, 0));
    journal.clear();
    saverhost::WatchScreenSize(nullptr);
    saverhost::ShareSaverCalls({});
    EXPECT_EQ(journal, (std::vector<std::string>{"WatchScreenSize none", "WatchSaverState none"}));
}

TEST_F(HookInput, ASourceThatCannotStartSetsNoHookAndLeavesTheClaimFree)
{
    input.starts = false;
    EXPECT_FALSE(saverhost::WinSetHook(0, 0, HK_INPUT, Hook, 0));
    // No Stop follows the failed Start either.
    EXPECT_EQ(journal, (std::vector<std::string>{"chooseInput", "WatchScreenSize", "WatchSaverState", "Start"}))
        << "the companion hears of no hook";

    input.starts = true;
    journal.clear();
    EXPECT_TRUE(saverhost::WinSetHook(0, 0, HK_INPUT, Hook, 0)) << "the claim was given back";
    EXPECT_EQ(journal.back(), "HookSet");
}

TEST_F(HookInput, WithoutAChoiceNoHookIsSet)
{
    // Two ways to have no choice: no function at all, and one that returns null. Neither may fall
    // back on the recording input an earlier test chose, which would show in the journal.
    saverhost::AttachSession({&companion, nullptr, nullptr});
    EXPECT_FALSE(saverhost::WinSetHook(0, 0, HK_INPUT, Hook, 0));
    saverhost::AttachSession({&companion, [] { return static_cast<saverhost::InputSource*>(nullptr); }, nullptr});
    EXPECT_FALSE(saverhost::WinSetHook(0, 0, HK_INPUT, Hook, 0));
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
}

} // namespace
