// SPDX-License-Identifier: MIT
// The lock's rule against a recording of what it does: what starts a lock,
// what ends it and what does not, and a locker that dies or fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lock_rule.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class RecordingLockActions final : public LockActions {
public:
    std::vector<std::string> journal;
    bool lockerRuns = true; // false: the command cannot be run

    void Blank() override { journal.push_back("blank"); }
    void Light() override { journal.push_back("light"); }
    bool StartLocker() override
    {
        journal.push_back(lockerRuns ? "start locker" : "start locker: cannot run");
        return lockerRuns;
    }
    void StopLocker() override { journal.push_back("stop locker"); }
    void CoverForLock(bool on) override { journal.push_back(on ? "cover held" : "cover free"); }
    void LockedHint(bool on) override { journal.push_back(on ? "locked hint" : "unlocked hint"); }
    void RetryLater() override { journal.push_back("retry later"); }

    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

struct LockFixture : ::testing::Test {
    RecordingLockActions actions;
    LockRule rule{actions, true};
};

TEST_F(LockFixture, ALockBlanksHoldsTheCoverAndStartsTheLockerOnce)
{
    rule.Lock();
    EXPECT_THAT(actions.Take(), ElementsAre("blank", "cover held", "locked hint", "start locker"));
    rule.Lock(); // logind's Lock again, or a second --lock
    EXPECT_THAT(actions.Take(), ElementsAre("blank"));
    EXPECT_TRUE(rule.Locked());
}

TEST_F(LockFixture, OnlyTheLockersExitZeroOrLogindsUnlockEndIt)
{
    struct Case {
        const char* name;
        void (*end)(LockRule&);
        std::vector<std::string> journal;
    };
    const std::vector<Case> cases = {
        {"the locker exits 0",
         [](LockRule& r) { r.LockerEnded(LockerEnd::Unlocked); },
         {"cover free", "unlocked hint", "light"}},
        {"logind's Unlock", [](LockRule& r) { r.Unlock(); }, {"stop locker", "cover free", "unlocked hint", "light"}},
    };
    for (const Case& c : cases) {
        RecordingLockActions actions;
        LockRule rule(actions, true);
        rule.Lock();
        actions.Take();
        c.end(rule);
        EXPECT_EQ(actions.Take(), c.journal) << c.name;
        EXPECT_FALSE(rule.Locked()) << c.name;
    }
}

TEST_F(LockFixture, AKilledLockerComesBackAtOnceAndAFailedOneAMomentLater)
{
    rule.Lock();
    actions.Take();
    rule.LockerEnded(LockerEnd::Killed);
    EXPECT_THAT(actions.Take(), ElementsAre("start locker"));
    rule.LockerEnded(LockerEnd::Failed);
    EXPECT_THAT(actions.Take(), ElementsAre("retry later"));
    rule.Retry();
    EXPECT_THAT(actions.Take(), ElementsAre("start locker"));
    EXPECT_TRUE(rule.Locked()); // the cover was held throughout
}

TEST_F(LockFixture, ALockerThatCannotBeRunLeavesTheScreenDarkAndIsTriedAgain)
{
    actions.lockerRuns = false;
    rule.Lock();
    EXPECT_THAT(actions.Take(),
                ElementsAre("blank", "cover held", "locked hint", "start locker: cannot run", "retry later"));
    EXPECT_TRUE(rule.Locked());
    actions.lockerRuns = true;
    rule.Retry();
    EXPECT_THAT(actions.Take(), ElementsAre("start locker"));
}

TEST_F(LockFixture, WhatComesAfterTheEndChangesNothing)
{
    rule.Lock();
    rule.Unlock();
    actions.Take();
    rule.LockerEnded(LockerEnd::Killed); // the locker Unlock stopped
    rule.Retry();
    rule.Unlock();
    EXPECT_THAT(actions.Take(), IsEmpty());
}

TEST(LockRuleWithoutALocker, ALockIsABlank)
{
    RecordingLockActions actions;
    LockRule rule(actions, false);
    rule.Lock();
    rule.Unlock();
    EXPECT_THAT(actions.journal, ElementsAre("blank"));
    EXPECT_FALSE(rule.Locked());
}

} // namespace
