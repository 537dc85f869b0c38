// SPDX-License-Identifier: MIT
// A lock's steps in a Wayland session against a recording compositor and
// the lock's rule: orvane's cover for the whole lock, the compositor's input
// held by orvane whenever no locker runs and given back before one starts,
// and the lock verifiably up only once the locker holds it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lock_rule.h"
#include "recording_compositor_lock.h"
#include "compositor_lock_steps.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Writes into a journal owned by the fixture instead of one of its own, so its entries and those
// of the recording compositor land in one list and their order across both can be compared.
class RecordingSteps final : public LockActions {
public:
    explicit RecordingSteps(std::vector<std::string>& journal) : journal_(journal) {}
    // Set to false, StartLocker still leaves an entry but reports failure, which sends the rule
    // down its retry path within the same call.
    bool lockerRuns = true;

    void Blank() override { journal_.push_back("blank"); }
    void Light() override { journal_.push_back("light"); }
    bool StartLocker() override
    {
        journal_.push_back(lockerRuns ? "start locker" : "start locker: cannot run");
        return lockerRuns;
    }
    void StopLocker() override { journal_.push_back("stop locker"); }
    void CoverForLock(bool on) override { journal_.push_back(on ? "x cover held" : "x cover free"); }
    void LockedHint(bool on) override { journal_.push_back(on ? "locked hint" : "unlocked hint"); }
    // The delay is dropped here because these tests look at the order of steps; the length of the
    // pauses is checked in the lock rule's own tests.
    void RetryLater(int) override { journal_.push_back("retry later"); }
    void SleepWait(int ms) override { journal_.push_back("sleep waits " + std::to_string(ms) + " ms"); }
    // Answers without an entry, so a read of the cover would not show in the journal.
    bool CoverOnTop() override { return true; }
    void LetSleep(SleepGoes) override { journal_.push_back("let sleep"); }

private:
    std::vector<std::string>& journal_;
};

// The members are declared in the order they depend on each other: the journal first, then the two
// recorders that refer to it, then the steps under test, then the rule that drives them. Moving
// one up would hand out a reference to something not yet built.
struct CompositorLockFixture : ::testing::Test {
    std::vector<std::string> journal;
    RecordingSteps steps{journal};
    RecordingCompositorLock compositor{journal};
    // The last delay asked for through the timer callback. No real timer runs: a test calls Look()
    // itself, and -1 means that no further look is due.
    int armed = -1;
    int held = 0;
    CompositorLockSteps wayland{steps, compositor, [this](int ms) { armed = ms; }, [this] { ++held; }};
    LockRule rule{wayland, true};

    // Empties the journal as it returns it, so each expectation sees just the steps since the last
    // call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(CompositorLockFixture, TheCoverComesFirstAndTheLockIsUpOnlyOnceTheLockerHoldsTheInput)
{
    rule.Lock();
    EXPECT_THAT(
        Take(),
        ElementsAre("blank", "wayland cover held", "x cover held", "locked hint", "give input back", "start locker"));
    // Starting the locker proves nothing yet, so a look at the compositor is due after it.
    EXPECT_EQ(armed, HOLD_LOOK_MS);
    wayland.Look(); // the locker has not taken it yet
    EXPECT_THAT(Take(), ElementsAre("probe: free"));
    EXPECT_EQ(armed, HOLD_LOOK_MS);
    EXPECT_FALSE(wayland.LockerHolds());
    EXPECT_EQ(held, 0);
    // The holder is set by hand, standing for the locker having taken the input between two looks.
    compositor.holder = InputHolder::Other;
    wayland.Look();
    EXPECT_THAT(Take(), ElementsAre("probe: the locker's"));
    EXPECT_TRUE(wayland.LockerHolds());
    EXPECT_EQ(held, 1);
    EXPECT_EQ(armed, -1); // held until the locker ends: no more probes
    EXPECT_EQ(wayland.Describe(), "the compositor holds the lock");
}

TEST_F(CompositorLockFixture, WhileNoLockerRunsOrvaneHoldsTheInputAndGivesItBackForTheNext)
{
    rule.Lock();
    compositor.holder = InputHolder::Other;
    wayland.Look();
    Take();
    // The hold is tried at once but the holder is still Other, so it is refused and a new look is
    // armed. That look repeats the hold, not the probe, and succeeds when the holder is Free.
    rule.LockerEnded(LockerEnd::Failed);
    // The dead locker's hold may linger a moment: asked again.
    EXPECT_THAT(Take(), ElementsAre("retry later", "hold input: the locker's"));
    EXPECT_EQ(armed, HOLD_LOOK_MS);
    EXPECT_FALSE(wayland.LockerHolds());
    compositor.holder = InputHolder::Free;
    wayland.Look();
    EXPECT_THAT(Take(), ElementsAre("hold input: free"));
    EXPECT_EQ(armed, -1);
    EXPECT_EQ(wayland.Describe(), "orvane holds the compositor's input until the locker is back");
    rule.Retry();
    EXPECT_THAT(Take(), ElementsAre("give input back", "start locker"));
    steps.lockerRuns = false;
    rule.LockerEnded(LockerEnd::Killed); // tried again at once: orvane holds it meanwhile
    EXPECT_THAT(Take(), ElementsAre("retry later", "hold input: free"));
    rule.Retry();
    // One Retry() gives the input back, fails to start the locker and takes the input again, so
    // the input is not left free until the next try.
    EXPECT_THAT(Take(), ElementsAre("give input back", "start locker: cannot run", "retry later", "hold input: free"));
    EXPECT_TRUE(rule.Locked());
}

TEST_F(CompositorLockFixture, ALockerThatTakesNoHoldInTimeFindsOrvanesAndTheLockStays)
{
    rule.Lock();
    Take();
    int probes = 0;
    // Each look finds the input free and arms another until the grace time is used up. The limit
    // of 100 ends the loop if the looks would go on for good, and the count below then fails.
    for (; armed == HOLD_LOOK_MS && probes < 100; ++probes)
        wayland.Look();
    EXPECT_EQ(probes, HOLD_GRACE_MS / HOLD_LOOK_MS);
    EXPECT_EQ(journal.back(), "hold input: free");
    EXPECT_FALSE(wayland.LockerHolds()); // no lock verifiably its own: sleep waits on
    EXPECT_EQ(held, 0);
    EXPECT_THAT(wayland.Describe(), ::testing::HasSubstr("orvane holds it"));
    Take();
    // Orvane already holds the input here, so the locker's end adds no second hold: the journal
    // goes from the retry straight to giving the input back.
    rule.LockerEnded(LockerEnd::Failed);
    rule.Retry();
    EXPECT_THAT(Take(), ElementsAre("retry later", "give input back", "start locker"));
}

TEST_F(CompositorLockFixture, EitherEndGivesEverythingBack)
{
    // Both passes use the same fixture, so the second also shows that the first end left a state
    // from which a full lock can start again.
    for (bool byLogind : {false, true}) {
        rule.Lock();
        compositor.holder = InputHolder::Other;
        wayland.Look();
        Take();
        // Unlock() meets a locker that still runs and has to stop it first; after the locker's own
        // exit that step is missing. The rest is the same, with the light last, once both covers
        // are gone.
        if (byLogind) {
            rule.Unlock();
            EXPECT_THAT(Take(),
                        ElementsAre("stop locker", "x cover free", "give input back", "wayland cover free",
                                    "unlocked hint", "light"));
        } else {
            rule.LockerEnded(LockerEnd::Unlocked);
            EXPECT_THAT(Take(),
                        ElementsAre("x cover free", "give input back", "wayland cover free", "unlocked hint", "light"));
        }
        EXPECT_FALSE(wayland.LockerHolds());
        EXPECT_EQ(armed, -1);
        wayland.Look(); // a timer that was due: nothing more
        EXPECT_THAT(Take(), IsEmpty());
        // Puts the holder back to its state before the lock, so that the next pass starts with the
        // input free.
        compositor.holder = InputHolder::Free;
    }
}

TEST_F(CompositorLockFixture, ACompositorWithoutAnInputInhibitorIsAskedOnceAndTheCoverStays)
{
    compositor.holder = InputHolder::Unknown;
    rule.Lock();
    wayland.Look();
    EXPECT_THAT(Take(),
                ElementsAre("blank", "wayland cover held", "x cover held", "locked hint", "give input back",
                            "start locker", "probe: unknown"));
    EXPECT_EQ(armed, -1);
    // With no inhibitor there is no input to take, so the locker's end leads to a retry and to no
    // hold.
    rule.LockerEnded(LockerEnd::Failed);
    EXPECT_THAT(Take(), ElementsAre("retry later"));
    EXPECT_FALSE(wayland.LockerHolds());
    EXPECT_THAT(wayland.Describe(), ::testing::HasSubstr("no input inhibitor to ask"));
}

} // namespace
