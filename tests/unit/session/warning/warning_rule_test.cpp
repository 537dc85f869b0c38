// SPDX-License-Identifier: MIT
// The warning before the blank against a recording dim and command: when it
// starts for each countdown, delay and WarnSeconds, how it darkens, what
// calls it off, and the blank that ends it under the cover; and what it waits
// for between looks: a timer only for a look between steps before it, the
// dim's next step and the cover's wait, else the countdown's moves told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_warning.h"
#include "warning_rule.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr WarningWake NOTHING{-1, false};
constexpr WarningWake TOLD{-1, true};
WarningWake Timer(int ms) { return {ms, false}; }
WarningWake TimerAndTold(int ms) { return {ms, true}; }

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

    // The warning from its start at 3 s less 50 ms before the blank: the
    // next of its 14 steps comes after a fourteenth of that.
    void Started()
    {
        ASSERT_EQ(rule.Look(view), TimerAndTold(211));
        ASSERT_THAT(journal.Take(), ElementsAre("dim 1", "command"));
    }
    WarningWake LookAt(int64_t ms)
    {
        view.nowMs = ms;
        return rule.Look(view);
    }
};

TEST(WarningRule, StartsOnlyInTheLastSecondsAndIsToldOfTheStepThatBringsThem)
{
    struct Case {
        const char* name;
        int warnSeconds;
        saverhost::SaverState state;
        bool held;
        bool coverUp;
        int msIntoSecond;
        WarningWake wait; // what Look asks for
        bool starts;
    };
    saverhost::SaverState corner = Countdown(2);
    corner.cornerHold = true;
    saverhost::SaverState off = Countdown(2);
    off.enabled = false;
    saverhost::SaverState dark = Countdown(6);
    dark.blanked = true;
    const std::vector<Case> startCases = {
        {"WarnSeconds 0: never", 0, Countdown(1), false, false, 500, NOTHING, false},
        {"three steps away: between the next two", 2, Countdown(5), false, false, 500, Timer(2000), false},
        {"two steps away: between the next two", 2, Countdown(4), false, false, 500, Timer(1000), false},
        {"two steps away, just after a turn", 2, Countdown(4), false, false, 100, Timer(1400), false},
        {"one step away: told of it", 2, Countdown(3), false, false, 500, TOLD, false},
        {"one step away, due now", 2, Countdown(3), false, false, 100, TOLD, false},
        {"in the last seconds", 2, Countdown(2), false, false, 60, TimerAndTold(139), true},
        {"in the last second", 2, Countdown(1), false, false, 60, TimerAndTold(68), true},
        {"longer than the delay: not at the reload", 10, Countdown(6), false, false, 500, TOLD, false},
        {"longer than the delay: the first step", 10, Countdown(5), false, false, 60, TimerAndTold(353), true},
        {"a delay of one second leaves no warning", 10, Countdown(1, 1), false, false, 60, TOLD, false},
        {"the hold corner", 2, corner, false, false, 60, TOLD, false},
        {"the saver switched off", 2, off, false, false, 60, TOLD, false},
        {"a countdown that never runs out", 2, Countdown(-1, -1), false, false, 60, TOLD, false},
        {"run out without a blank (another terminal in front)", 2, Countdown(0), false, false, 60, TOLD, false},
        {"a hold: the holds tell", 2, Countdown(2), true, false, 60, NOTHING, false},
        {"dark: the cover tells", 2, dark, false, false, 60, NOTHING, false},
        {"lit under a lock's cover", 2, Countdown(2), false, true, 60, NOTHING, false},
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

// 3 s less the 50 ms already gone: the last step just before the blank. The
// countdown's steps are told between; they draw nothing of their own.
TEST_F(WarningFixture, DarkensStepByStepUntilTheLastStepBeforeBlack)
{
    Started();
    view.state.countdown = 2;
    EXPECT_EQ(LookAt(10'000 + 1'000), TimerAndTold(54)); // told of the step: still dim 5
    view.state.countdown = 1;
    EXPECT_EQ(LookAt(10'000 + 2'000), TimerAndTold(108));
    EXPECT_THAT(journal.Take(), ElementsAre("dim 5", "dim 10"));
    EXPECT_EQ(LookAt(10'000 + 2'001), TimerAndTold(107)); // no new step, nothing drawn
    EXPECT_THAT(journal.Take(), IsEmpty());
    view.state.countdown = 0; // the countdown's blank may take a moment
    EXPECT_EQ(LookAt(10'000 + 2'950), TOLD);
    EXPECT_EQ(LookAt(10'000 + 4'000), TOLD);
    EXPECT_THAT(journal.Take(), ElementsAre("dim 15"));
    EXPECT_TRUE(rule.Running());
}

// Following its own timer alone, the dim takes each of its steps once, at
// the first moment it is due, and the last just before the blank.
TEST_F(WarningFixture, ItsTimerRingsOnceForEachStepOfTheDim)
{
    Started();
    WarningWake wake = TimerAndTold(211);
    std::vector<std::string> drawn;
    while (wake.ms >= 0) {
        ASSERT_LT(drawn.size(), 14u) << "more looks than steps";
        const int64_t due = view.nowMs + wake.ms;
        EXPECT_TRUE(LookAt(due - 1).told);
        EXPECT_THAT(journal.Take(), IsEmpty()) << "a moment before " << due;
        wake = LookAt(due);
        drawn.push_back("dim " + std::to_string(drawn.size() + 2));
        EXPECT_THAT(journal.Take(), ElementsAre(drawn.back())) << due;
    }
    EXPECT_EQ(drawn.size(), 14u);
    EXPECT_LE(view.nowMs, 10'000 + 2'950);
}

// Before the warning it looks between steps while the warning is more than
// a step away, then is told of the step that starts it; input on the way
// takes it back to its timer, and the library's tells are no longer asked.
TEST(WarningRule, IsToldOfTheStepThatStartsItAndOfNothingLongBefore)
{
    WarningJournal journal;
    RecordingWarningDim dim{journal};
    RecordingWarningCommand command{journal};
    WarningRule rule{dim, command, 3};
    WarningView view{Countdown(5), false, false, 0, 500};
    EXPECT_EQ(rule.Look(view), Timer(1000));
    view.state.countdown = 4;
    view.nowMs = 1000;
    EXPECT_EQ(rule.Look(view), TOLD);
    view.state.countdown = 6; // a key, told
    view.nowMs = 1200;
    view.msIntoSecond = 700;
    EXPECT_EQ(rule.Look(view), Timer(2000 - 700 + 500));
    view.state.countdown = 4;
    view.nowMs = 3000;
    view.msIntoSecond = 500;
    EXPECT_EQ(rule.Look(view), TOLD);
    EXPECT_THAT(journal.Take(), IsEmpty());
    view.state.countdown = 3; // the step, told
    view.nowMs = 3520;
    view.msIntoSecond = 20;
    EXPECT_EQ(rule.Look(view), TimerAndTold(213));
    EXPECT_THAT(journal.Take(), ElementsAre("dim 1", "command"));
    EXPECT_TRUE(rule.Running());
}

TEST_F(WarningFixture, InputTheHoldCornerAHoldOrASwitchCallItOffAtOnce)
{
    struct Case {
        const char* name;
        void (*change)(WarningView&);
        WarningWake wait; // waiting for the next warning
    };
    const std::vector<Case> callOffCases = {
        {"input reloads the countdown", [](WarningView& v) { v.state.countdown = 6; }, Timer(2450)},
        {"the hold corner", [](WarningView& v) { v.state.cornerHold = true; }, TOLD},
        {"a hold", [](WarningView& v) { v.held = true; }, NOTHING},
        {"the saver switched off", [](WarningView& v) { v.state.enabled = false; }, TOLD},
        {"the delay set to never", [](WarningView& v) { v.state.countdown = v.state.reload = -1; }, TOLD},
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
    EXPECT_EQ(LookAt(13'000), TimerAndTold(COVER_WAIT_MS));
    EXPECT_FALSE(rule.Running());
    EXPECT_THAT(journal.Take(), IsEmpty());
    view.coverUp = true;
    EXPECT_EQ(LookAt(13'020), NOTHING);
    EXPECT_THAT(journal.Take(), ElementsAre("undim", "end command"));
    EXPECT_EQ(LookAt(13'070), NOTHING);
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
        EXPECT_EQ(LookAt(10'500 + COVER_WAIT_MS - 1 - (lit ? 400 : 0)), TimerAndTold(1 + (lit ? 400 : 0)));
        if (lit) {
            view.state = Countdown(6);
            EXPECT_EQ(LookAt(10'700), Timer(2450));
        } else {
            EXPECT_EQ(LookAt(10'500 + COVER_WAIT_MS), NOTHING);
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
