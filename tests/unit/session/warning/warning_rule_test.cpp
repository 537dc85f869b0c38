// SPDX-License-Identifier: MIT
// The warning before the blank against a recording dim and command: when it
// starts for each countdown, delay and WarnSeconds, how it darkens, what
// calls it off, and the blank that ends it under the cover.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_warning.h"
#include "warning_rule.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

saverhost::SaverState Countdown(int countdown, int reload = 6)
{
    saverhost::SaverState state;
    state.enabled = true;
    state.countdown = countdown;
    state.reload = reload;
    return state;
}

struct WarningFixture : ::testing::Test {
    WarningJournal journal;
    RecordingWarningDim dim{journal};
    RecordingWarningCommand command{journal};
    WarningRule rule{dim, command, 3};
    WarningView view{Countdown(3), false, false, 10'000, 50};

    // The warning from its start at 3 s before the blank.
    void Started()
    {
        ASSERT_EQ(rule.Look(view), WARNING_LOOK_MS);
        ASSERT_THAT(journal.Take(), ElementsAre("dim 1", "command"));
    }
    int LookAt(int64_t ms)
    {
        view.nowMs = ms;
        return rule.Look(view);
    }
};

TEST(WarningRule, StartsOnlyInTheLastSecondsAndLooksJustAfterTheStepThatBringsThem)
{
    struct Case {
        const char* name;
        int warnSeconds;
        saverhost::SaverState state;
        bool held;
        bool coverUp;
        int msIntoSecond;
        int wait; // what Look asks for
        bool starts;
    };
    saverhost::SaverState corner = Countdown(2);
    corner.cornerHold = true;
    saverhost::SaverState off = Countdown(2);
    off.enabled = false;
    saverhost::SaverState dark = Countdown(6);
    dark.blanked = true;
    const std::vector<Case> startCases = {
        {"WarnSeconds 0: never", 0, Countdown(1), false, false, 500, -1, false},
        {"three steps away", 2, Countdown(5), false, false, 500, 2550, false},
        {"one step away", 2, Countdown(3), false, false, 500, 550, false},
        {"one step away, due now", 2, Countdown(3), false, false, 100, WARNING_LOOK_MS, false},
        {"two steps away, just after a turn", 2, Countdown(4), false, false, 100, 1950, false},
        {"in the last seconds", 2, Countdown(2), false, false, 60, WARNING_LOOK_MS, true},
        {"in the last second", 2, Countdown(1), false, false, 60, WARNING_LOOK_MS, true},
        {"longer than the delay: not at the reload", 10, Countdown(6), false, false, 500, 550, false},
        {"longer than the delay: the first step", 10, Countdown(5), false, false, 60, WARNING_LOOK_MS, true},
        {"a delay of one second leaves no warning", 10, Countdown(1, 1), false, false, 60, WARNING_IDLE_LOOK_MS, false},
        {"the hold corner", 2, corner, false, false, 60, WARNING_IDLE_LOOK_MS, false},
        {"the saver switched off", 2, off, false, false, 60, WARNING_IDLE_LOOK_MS, false},
        {"a countdown that never runs out", 2, Countdown(-1, -1), false, false, 60, WARNING_IDLE_LOOK_MS, false},
        {"run out without a blank (another terminal in front)", 2, Countdown(0), false, false, 60, WARNING_IDLE_LOOK_MS,
         false},
        {"a hold", 2, Countdown(2), true, false, 60, -1, false},
        {"dark", 2, dark, false, false, 60, -1, false},
        {"lit under a lock's cover", 2, Countdown(2), false, true, 60, -1, false},
    };
    for (const Case& c : startCases) {
        WarningJournal journal;
        RecordingWarningDim dim{journal};
        RecordingWarningCommand command{journal};
        WarningRule rule{dim, command, c.warnSeconds};
        EXPECT_EQ(rule.Look({c.state, c.held, c.coverUp, 0, c.msIntoSecond}), c.wait) << c.name;
        EXPECT_EQ(rule.Running(), c.starts) << c.name;
        if (c.starts)
            EXPECT_THAT(journal.entries, ElementsAre("dim 1", "command")) << c.name;
        else
            EXPECT_THAT(journal.entries, IsEmpty()) << c.name;
    }
}

// 3 s less the 50 ms already gone: the last step just before the blank.
TEST_F(WarningFixture, DarkensStepByStepUntilTheLastStepBeforeBlack)
{
    Started();
    view.state.countdown = 2;
    EXPECT_EQ(LookAt(10'000 + 1'475), WARNING_LOOK_MS);
    EXPECT_EQ(LookAt(10'000 + 1'480), WARNING_LOOK_MS); // no new step, nothing drawn
    view.state.countdown = 1;
    LookAt(10'000 + 2'900);
    view.state.countdown = 0; // the countdown's blank may take a moment
    LookAt(10'000 + 2'950);
    LookAt(10'000 + 4'000);
    EXPECT_THAT(journal.Take(), ElementsAre("dim 8", "dim 14", "dim 15"));
    EXPECT_TRUE(rule.Running());
}

TEST_F(WarningFixture, InputTheHoldCornerAHoldOrASwitchCallItOffAtOnce)
{
    struct Case {
        const char* name;
        void (*change)(WarningView&);
        int wait; // looking for the next warning
    };
    const std::vector<Case> callOffCases = {
        {"input reloads the countdown", [](WarningView& v) { v.state.countdown = 6; }, 3000},
        {"the hold corner", [](WarningView& v) { v.state.cornerHold = true; }, WARNING_IDLE_LOOK_MS},
        {"a hold", [](WarningView& v) { v.held = true; }, -1},
        {"the saver switched off", [](WarningView& v) { v.state.enabled = false; }, WARNING_IDLE_LOOK_MS},
        {"the delay set to never", [](WarningView& v) { v.state.countdown = v.state.reload = -1; },
         WARNING_IDLE_LOOK_MS},
    };
    for (const Case& c : callOffCases) {
        view = WarningView{Countdown(3), false, false, 10'000, 50};
        Started();
        view.state.countdown = 2;
        LookAt(11'000);
        journal.Take();
        c.change(view);
        EXPECT_EQ(LookAt(11'050), c.wait) << c.name;
        EXPECT_THAT(journal.Take(), ElementsAre("undim", "end command")) << c.name;
        EXPECT_FALSE(rule.Running()) << c.name;
    }
}

// The countdown runs out and blanks as it always did; the dim goes only once
// the cover is over it, so the lit desktop never shows between.
TEST_F(WarningFixture, TheBlankEndsItOnlyOnceTheCoverIsUp)
{
    Started();
    view.state = Countdown(0);
    view.state.blanked = true;
    EXPECT_EQ(LookAt(13'000), WARNING_LOOK_MS);
    EXPECT_FALSE(rule.Running());
    EXPECT_THAT(journal.Take(), IsEmpty());
    view.coverUp = true;
    EXPECT_EQ(LookAt(13'020), -1);
    EXPECT_THAT(journal.Take(), ElementsAre("undim", "end command"));
    EXPECT_EQ(LookAt(13'070), -1);
    EXPECT_THAT(journal.Take(), IsEmpty());
}

// The blank corner during the warning blanks at once too; with no cover
// coming (no adapter drives the screen), the dim goes after a while, and
// input that lights the screen first ends it at once.
TEST_F(WarningFixture, WithoutACoverTheDimGoesWhenLitOrAfterTheWait)
{
    for (bool lit : {false, true}) {
        view = WarningView{Countdown(3), false, false, 10'000, 50};
        Started();
        view.state.blanked = true;
        LookAt(10'500);
        journal.Take();
        EXPECT_EQ(LookAt(10'500 + COVER_WAIT_MS - 1 - (lit ? 400 : 0)), WARNING_LOOK_MS);
        if (lit) {
            view.state = Countdown(6);
            EXPECT_EQ(LookAt(10'700), 3000);
        } else {
            EXPECT_EQ(LookAt(10'500 + COVER_WAIT_MS), -1);
        }
        EXPECT_THAT(journal.Take(), ElementsAre("undim", "end command")) << (lit ? "lit" : "no cover");
    }
}

TEST_F(WarningFixture, EndStopsARunningWarningAndNothingElse)
{
    rule.End();
    EXPECT_THAT(journal.Take(), IsEmpty());
    Started();
    rule.End();
    EXPECT_THAT(journal.Take(), ElementsAre("undim", "end command"));
    EXPECT_FALSE(rule.Running());
}

} // namespace
