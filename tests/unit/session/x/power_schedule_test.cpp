// SPDX-License-Identifier: MIT
// When the monitors go off and come back, against a recording DisplayPower and
// a clock the test moves by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "power_schedule.h"
#include "recording_display_power.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace std::chrono_literals;

namespace {

// Drives a PowerSchedule through darkening, lighting and changes of delay, and checks both the
// wait it reports and the calls that reach the power. Dark sets the moment the delay counts from,
// WaitMs tells how many milliseconds are left, and Due acts once they have passed. Times are
// offsets from a start point read once per test, so nothing sleeps. Tests that loop over delays
// build a fresh power and schedule for each one.
class PowerScheduleTest : public ::testing::Test {
protected:
    PowerSchedule::Clock::time_point At(std::chrono::milliseconds offset) const { return start_ + offset; }

    RecordingDisplayPower power_;

private:
    const PowerSchedule::Clock::time_point start_ = PowerSchedule::Clock::now();
};

TEST_F(PowerScheduleTest, MonitorsGoOffOnceTheDelayHasPassedDarkAndComeBackWhenLit)
{
    PowerSchedule schedule(power_, 600);
    schedule.Dark(true, At(0ms));
    EXPECT_EQ(schedule.WaitMs(At(0ms)), 600000);
    // One millisecond early, Due must not even ask whether the monitors can go off.
    schedule.Due(At(599999ms));
    EXPECT_THAT(power_.journal, IsEmpty());
    EXPECT_EQ(schedule.WaitMs(At(599999ms)), 1);

    schedule.Due(At(600000ms));
    EXPECT_EQ(schedule.WaitMs(At(600000ms)), -1) << "nothing more is due while off";
    // A further Due while the monitors are off must add nothing: the journal below holds one
    // question and one power off.
    schedule.Due(At(700000ms));
    schedule.Dark(false, At(700001ms));
    EXPECT_THAT(power_.journal, ElementsAre("can power off?", "power off", "power on"));
}

TEST_F(PowerScheduleTest, NeverWhenTheDelayIsZeroOrLess)
{
    for (int seconds : {0, -5}) {
        RecordingDisplayPower power;
        PowerSchedule schedule(power, seconds);
        schedule.Dark(true, At(0ms));
        EXPECT_EQ(schedule.WaitMs(At(0ms)), -1) << seconds;
        schedule.Due(At(24h));
        schedule.Dark(false, At(24h));
        EXPECT_THAT(power.journal, IsEmpty()) << seconds;
    }
}

TEST_F(PowerScheduleTest, ALitScreenBeforeTheDelayNeverTouchesThePowerAndTheNextDarkStartsAfresh)
{
    PowerSchedule schedule(power_, 10);
    schedule.Dark(true, At(0ms));
    schedule.Dark(false, At(9s));
    // The first dark would have run out at this moment, but the light at 9 s cancelled it.
    schedule.Due(At(10s));
    EXPECT_EQ(schedule.WaitMs(At(10s)), -1);
    EXPECT_THAT(power_.journal, IsEmpty());

    schedule.Dark(true, At(20s));
    schedule.Due(At(29s));
    EXPECT_THAT(power_.journal, IsEmpty()) << "the delay counts from the second dark, not the first";
    schedule.Due(At(30s));
    EXPECT_THAT(power_.journal, ElementsAre("can power off?", "power off"));
}

// Xvfb has no DPMS, and `xset -dpms` means the user wants the monitors on.
TEST_F(PowerScheduleTest, MonitorsThatCannotGoOffAreAskedOnceAndLeftAlone)
{
    power_.canPowerOff = false;
    PowerSchedule schedule(power_, 1);
    schedule.Dark(true, At(0ms));
    schedule.Due(At(1s));
    // The refusal at 1 s holds for the rest of this dark spell, so there is no second question.
    // Lighting the screen at 3 s sends no power on either, since nothing was turned off.
    schedule.Due(At(2s));
    schedule.Dark(false, At(3s));
    EXPECT_THAT(power_.journal, ElementsAre("can power off?"));
}

TEST_F(PowerScheduleTest, ALateWakeStillPowersOffAndAnOverdueWaitIsZero)
{
    PowerSchedule schedule(power_, 1);
    schedule.Dark(true, At(0ms));
    // The delay ran out at 1 s, so 4 s have been missed. The wait stops at 0 because a negative
    // one, such as the -1 used elsewhere, means nothing is due.
    EXPECT_EQ(schedule.WaitMs(At(5s)), 0);
    schedule.Due(At(5s));
    EXPECT_THAT(power_.journal, ElementsAre("can power off?", "power off"));
}

TEST_F(PowerScheduleTest, AVeryLongDelayWaitsNoLongerThanPollCanSay)
{
    // This many seconds is 2147483647000 ms, which does not fit in 32 bits, so the wait is held at
    // the largest value.
    PowerSchedule schedule(power_, INT32_MAX);
    schedule.Dark(true, At(0ms));
    EXPECT_EQ(schedule.WaitMs(At(0ms)), INT32_MAX);
}

// A new delay (on battery, say) counts from when the screen went dark.
TEST_F(PowerScheduleTest, ANewDelayCountsFromTheDarkeningAndOneAlreadyPastIsDueAtOnce)
{
    struct Case {
        int before, after;
        std::chrono::milliseconds changedAt;
        int waitMs; // right after the change
    };
    // At 30 s dark, a delay of 120 s leaves 90 s and one of 600 s leaves 570 s, while 20 s has
    // already passed. The row from 0 to 120 shows that the darkening is remembered even when no
    // delay was set at the time.
    for (const Case& c : {Case{600, 120, 30s, 90000}, Case{600, 20, 30s, 0}, Case{60, 600, 30s, 570000},
                          Case{0, 120, 30s, 90000}, Case{600, 0, 30s, -1}}) {
        RecordingDisplayPower power;
        PowerSchedule schedule(power, c.before);
        schedule.Dark(true, At(0ms));
        // No time is passed in, so the count can only rest on the moment given to Dark.
        schedule.SetDelay(c.after);
        EXPECT_EQ(schedule.WaitMs(At(c.changedAt)), c.waitMs) << c.before << " -> " << c.after;
    }
}

TEST_F(PowerScheduleTest, ANewDelayWhileLitOnlyCountsAtTheNextDarkening)
{
    PowerSchedule schedule(power_, 600);
    schedule.SetDelay(5);
    // With the screen lit there is no moment to count from, so nothing is due until Dark at 1 s
    // starts the full 5 s.
    EXPECT_EQ(schedule.WaitMs(At(0ms)), -1);
    schedule.Dark(true, At(1s));
    EXPECT_EQ(schedule.WaitMs(At(1s)), 5000);
}

} // namespace
