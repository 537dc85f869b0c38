// SPDX-License-Identifier: MIT
// The lock's rule against a recording of what it does: what starts a lock,
// what ends it and what does not, a locker that dies or fails, and the
// coming sleep held back until the screen is locked, through each stage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lock_rule.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps its own journal, with the delays written out, so the tests can check lengths of pauses and
// waits as well as the order of steps.
class RecordingLockActions final : public LockActions {
public:
    std::vector<std::string> journal;
    bool lockerRuns = true; // false: the command cannot be run
    bool coverOnTop = true; // as read back from the screen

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
    void RetryLater(int ms) override { journal.push_back("retry in " + std::to_string(ms) + " ms"); }
    void SleepWait(int ms) override { journal.push_back("sleep waits " + std::to_string(ms) + " ms"); }
    // Reading the cover is journalled too, which lets a test tell a sleep let go after a look at
    // the cover from one let go without it.
    bool CoverOnTop() override
    {
        journal.push_back(coverOnTop ? "cover on top" : "cover not on top");
        return coverOnTop;
    }
    void LetSleep(SleepGoes why) override
    {
        // Indexed by the value of SleepGoes, so the words must stand in the order of its
        // enumerators, and a new enumerator needs a word here or the index runs past the end.
        const char* words[] = {"locker up", "locker says locked", "cover on top", "unlocked"};
        journal.push_back(std::string("let sleep: ") + words[static_cast<int>(why)]);
    }

    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

// The rule refers to the actions, so they are declared first. Its second argument is true for a
// rule that has a locker to run; the tests at the end pass false.
struct LockFixture : ::testing::Test {
    RecordingLockActions actions;
    LockRule rule{actions, true};
};

TEST_F(LockFixture, ALockBlanksHoldsTheCoverAndStartsTheLockerOnce)
{
    rule.Lock();
    EXPECT_THAT(actions.Take(), ElementsAre("blank", "cover held", "locked hint", "start locker"));
    EXPECT_EQ(rule.Stage(), LockStage::Starting);
    // The screen is darkened again, but the cover, the hint and the locker are left as they are,
    // both while the locker starts and once it is up.
    rule.Lock(); // logind's Lock again, or a second --lock
    EXPECT_THAT(actions.Take(), ElementsAre("blank"));
    rule.LockerShown();
    EXPECT_EQ(rule.Stage(), LockStage::Up);
    rule.Lock();
    EXPECT_THAT(actions.Take(), ElementsAre("blank"));
}

TEST_F(LockFixture, OnlyTheLockersExitZeroOrLogindsUnlockEndIt)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough since the lambdas capture nothing; the rule comes in
        // as an argument because each run makes a new one.
        void (*end)(LockRule&);
        std::vector<std::string> journal;
    };
    const std::vector<Case> cases = {
        {"the locker exits 0",
         [](LockRule& r) { r.LockerEnded(LockerEnd::Unlocked); },
         {"cover free", "unlocked hint", "light"}},
        {"logind's Unlock", [](LockRule& r) { r.Unlock(); }, {"stop locker", "cover free", "unlocked hint", "light"}},
    };
    // Each of the two ends is run with the locker starting and with it up, four runs in all. The
    // journal must be the same in both stages, so an end does not depend on the window having been
    // seen.
    for (const bool up : {false, true}) {
        for (const Case& c : cases) {
            RecordingLockActions actions;
            LockRule rule(actions, true);
            rule.Lock();
            if (up)
                rule.LockerShown();
            actions.Take();
            c.end(rule);
            EXPECT_EQ(actions.Take(), c.journal) << c.name << (up ? ", its window up" : ", while it starts");
            EXPECT_EQ(rule.Stage(), LockStage::Unlocked) << c.name;
        }
    }
}

// A locker that dies or cannot lock (no grab) is tried again at once, then
// after pauses that double up to the most, with the cover held throughout;
// its window up starts the pauses afresh.
TEST_F(LockFixture, AFailingLockerIsTriedAgainAtOnceThenWithLongerPauses)
{
    rule.Lock();
    actions.Take();
    std::vector<std::string> retries;
    for (int i = 0; i < 6; ++i) {
        // Alternates the two ways to fail to show that they share one count of failures and get
        // the same pauses.
        rule.LockerEnded(i % 2 ? LockerEnd::Killed : LockerEnd::Failed);
        EXPECT_EQ(rule.Stage(), LockStage::Failing);
        const std::vector<std::string> took = actions.Take();
        // Must hold before took[0] is read, and shows that a failure asks for one retry and does
        // not touch the cover or the hint.
        ASSERT_EQ(took.size(), 1u);
        retries.push_back(took[0]);
        rule.Retry();
        EXPECT_THAT(actions.Take(), ElementsAre("start locker"));
    }
    // The first retry is immediate, then 250, 500, 1000 and 2000 ms. The sixth failure would
    // double to 4000 but stays at 2000.
    EXPECT_THAT(retries,
                ElementsAre("retry in 0 ms", "retry in 250 ms", "retry in 500 ms", "retry in 1000 ms",
                            "retry in 2000 ms", "retry in 2000 ms"));
    // Without this showing the next pause would be 2000 ms again; with it the failure counts as
    // the first and is retried after 0 ms.
    rule.LockerShown();
    rule.LockerEnded(LockerEnd::Killed);
    EXPECT_THAT(actions.Take(), ElementsAre("retry in 0 ms"));
    EXPECT_TRUE(rule.Locked());
}

TEST_F(LockFixture, ALockerThatCannotBeRunLeavesTheScreenDarkAndIsTriedAgain)
{
    // The failed start is handled inside Lock() itself: no LockerEnded() comes for a locker that
    // never ran, yet the retry is asked for and the pauses grow in the same way, 0 and then 250
    // ms.
    actions.lockerRuns = false;
    rule.Lock();
    EXPECT_THAT(actions.Take(),
                ElementsAre("blank", "cover held", "locked hint", "start locker: cannot run", "retry in 0 ms"));
    EXPECT_EQ(rule.Stage(), LockStage::Failing);
    rule.Retry();
    EXPECT_THAT(actions.Take(), ElementsAre("start locker: cannot run", "retry in 250 ms"));
    actions.lockerRuns = true;
    rule.Retry();
    EXPECT_THAT(actions.Take(), ElementsAre("start locker"));
}

// Without a coming sleep the locker's word changes nothing: only its window
// makes the lock up.
TEST_F(LockFixture, TheLockersWordAloneLeavesItStarting)
{
    rule.Lock();
    actions.Take();
    rule.LockerSaysLocked();
    EXPECT_EQ(rule.Stage(), LockStage::Starting);
    EXPECT_THAT(actions.Take(), IsEmpty());
    rule.LockerShown();
    EXPECT_EQ(rule.Stage(), LockStage::Up);
}

TEST_F(LockFixture, AStrayRetryOrShowingStartsNothing)
{
    rule.Lock();
    actions.Take();
    rule.Retry(); // the locker runs: never two
    rule.LockerEnded(LockerEnd::Failed);
    actions.Take();
    rule.LockerShown(); // none runs: no window of its can be up
    rule.LockerSaysLocked();
    EXPECT_EQ(rule.Stage(), LockStage::Failing);
    EXPECT_THAT(actions.Take(), IsEmpty());
}

TEST_F(LockFixture, WhatComesAfterTheEndChangesNothing)
{
    // Calls that were already on their way when the lock ended can still arrive, so each of them
    // must find the rule unlocked and do nothing, a second Unlock() included.
    rule.Lock();
    rule.Unlock();
    actions.Take();
    rule.LockerEnded(LockerEnd::Killed); // the locker Unlock stopped
    rule.Retry();
    rule.LockerShown();
    rule.LockerSaysLocked();
    rule.SleepWaitOver();
    rule.Unlock();
    EXPECT_THAT(actions.Take(), IsEmpty());
}

// The coming sleep from each stage: given back only once the locker's window
// is up, or once the wait is over with the cover read back on top; never
// while the cover is not.
TEST(LockRuleSleep, TheDelayIsGivenBackOnlyOverALockedScreen)
{
    // Each case is run as before, SleepComing(), after. The entries of the first part are thrown
    // away, so the expected journal begins with what SleepComing() does.
    struct Case {
        const char* name;
        void (*before)(LockRule&, RecordingLockActions&); // the stage it meets
        void (*after)(LockRule&, RecordingLockActions&);  // what comes next
        std::vector<std::string> journal;
    };
    const auto none = [](LockRule&, RecordingLockActions&) {};
    const std::vector<Case> cases = {
        {"unlocked, the locker's window comes",
         none,
         [](LockRule& r, RecordingLockActions&) { r.LockerShown(); },
         {"blank", "cover held", "locked hint", "start locker", "sleep waits 3000 ms", "let sleep: locker up"}},
        {"starting, the wait runs out over the cover",
         [](LockRule& r, RecordingLockActions&) { r.Lock(); },
         [](LockRule& r, RecordingLockActions&) { r.SleepWaitOver(); },
         {"blank", "sleep waits 3000 ms", "cover on top", "let sleep: cover on top"}},
        {"starting, a stranger over the cover when the wait runs out",
         [](LockRule& r, RecordingLockActions& a) {
             // The cover is made to fail its check before the sleep comes, so the end of the first
             // wait cannot let the sleep go.
             r.Lock();
             a.coverOnTop = false;
         },
         [](LockRule& r, RecordingLockActions& a) {
             // The first call finds the cover not on top and asks for a short wait of 100 ms in
             // place of the first 3000; the second finds it on top and lets the sleep go.
             r.SleepWaitOver();
             a.coverOnTop = true;
             r.SleepWaitOver();
         },
         {"blank", "sleep waits 3000 ms", "cover not on top", "sleep waits 100 ms", "cover on top",
          "let sleep: cover on top"}},
        {"up already",
         [](LockRule& r, RecordingLockActions&) {
             // With the window already up, SleepComing() lets the sleep go in the same call, with
             // no wait and no look at the cover.
             r.Lock();
             r.LockerShown();
         },
         none,
         {"blank", "let sleep: locker up"}},
        {"failing, it comes up on the retry",
         [](LockRule& r, RecordingLockActions&) {
             r.Lock();
             r.LockerEnded(LockerEnd::Failed);
         },
         [](LockRule& r, RecordingLockActions&) {
             // The retry starts the locker without asking for a new wait: the one from
             // SleepComing() is still running, and the window's showing ends it.
             r.Retry();
             r.LockerShown();
         },
         {"blank", "sleep waits 3000 ms", "start locker", "let sleep: locker up"}},
        {"starting, logind unlocks",
         [](LockRule& r, RecordingLockActions&) { r.Lock(); },
         [](LockRule& r, RecordingLockActions&) { r.Unlock(); },
         {"blank", "sleep waits 3000 ms", "stop locker", "cover free", "unlocked hint", "light",
          "let sleep: unlocked"}},
        // The locker's close of XSS_SLEEP_LOCK_FD, as locker_process.h
        // reports it: only while it runs, never for its exit.
        {"starting, the locker closes its descriptor",
         [](LockRule& r, RecordingLockActions&) { r.Lock(); },
         [](LockRule& r, RecordingLockActions&) { r.LockerSaysLocked(); },
         {"blank", "sleep waits 3000 ms", "cover on top", "let sleep: locker says locked"}},
        {"starting, it closed its descriptor before the sleep came",
         [](LockRule& r, RecordingLockActions&) {
             // The word is remembered while no sleep is coming. When one comes, the cover is
             // checked at once and the 3000 ms wait is skipped.
             r.Lock();
             r.LockerSaysLocked();
         },
         none,
         {"blank", "cover on top", "let sleep: locker says locked"}},
        {"starting, it closes its descriptor before the cover is on top",
         [](LockRule& r, RecordingLockActions& a) {
             r.Lock();
             a.coverOnTop = false;
         },
         [](LockRule& r, RecordingLockActions& a) {
             // The word alone does not release the sleep: the cover is read at the word and at the
             // end of each wait. It passes on the third look, and the reason given is still the
             // locker's word, though it was a wait running out that led to it.
             r.LockerSaysLocked();
             r.SleepWaitOver();
             a.coverOnTop = true;
             r.SleepWaitOver();
         },
         {"blank", "sleep waits 3000 ms", "cover not on top", "sleep waits 100 ms", "cover not on top",
          "sleep waits 100 ms", "cover on top", "let sleep: locker says locked"}},
        {"a locker that said it is locked fails: its word goes with it",
         [](LockRule& r, RecordingLockActions&) {
             // The word belongs to the locker that gave it and is dropped when that one fails. The
             // restarted locker has said nothing, so the sleep goes for the reason "cover on top"
             // and not for the locker's word.
             r.Lock();
             r.LockerSaysLocked();
             r.LockerEnded(LockerEnd::Failed);
         },
         [](LockRule& r, RecordingLockActions&) {
             r.LockerSaysLocked(); // none runs: a stray word
             r.Retry();
             r.SleepWaitOver();
         },
         {"blank", "sleep waits 3000 ms", "start locker", "cover on top", "let sleep: cover on top"}},
        {"up already, then its descriptor closes",
         [](LockRule& r, RecordingLockActions&) {
             r.Lock();
             r.LockerShown();
         },
         [](LockRule& r, RecordingLockActions&) { r.LockerSaysLocked(); },
         {"blank", "let sleep: locker up"}},
    };
    for (const Case& c : cases) {
        RecordingLockActions actions;
        LockRule rule(actions, true);
        c.before(rule, actions);
        actions.Take();
        rule.SleepComing();
        // After SleepComing() the sleep is either still held back or was let go as the last step.
        // The rfind from position 0 tests whether the entry starts with these words, whatever the
        // reason after them.
        EXPECT_TRUE(rule.SleepWaits() || actions.journal.back().rfind("let sleep", 0) == 0) << c.name;
        c.after(rule, actions);
        // Takes in the entries of SleepComing() and of the step after it, as the journal was not
        // emptied in between.
        EXPECT_EQ(actions.Take(), c.journal) << c.name;
        EXPECT_FALSE(rule.SleepWaits()) << c.name;
        rule.SleepWaitOver(); // a timer that was already due
        EXPECT_THAT(actions.Take(), IsEmpty()) << c.name;
    }
}

TEST_F(LockFixture, AnAdoptedLockIsHeldAtOnceAndItsLockerWatchedNotStartedAgain)
{
    // True says that the locker of the earlier lock still runs, so the cover and the hint are set
    // up but no locker is started. From here its end is handled like that of a locker started by
    // the rule.
    rule.Adopt(true);
    EXPECT_THAT(actions.Take(), ElementsAre("blank", "cover held", "locked hint"));
    EXPECT_TRUE(rule.Locked());
    rule.LockerEnded(LockerEnd::Killed); // the adopted locker died
    EXPECT_THAT(actions.Take(), ElementsAre("retry in 0 ms"));
    rule.Retry();
    EXPECT_THAT(actions.Take(), ElementsAre("start locker"));
    // Unlike a repeated Lock(), adopting while locked does not even blank.
    rule.Adopt(true);
    EXPECT_THAT(actions.Take(), IsEmpty()) << "one lock, never two lockers";
    rule.Unlock();
    EXPECT_THAT(actions.Take(), ElementsAre("stop locker", "cover free", "unlocked hint", "light"));
}

TEST_F(LockFixture, AnAdoptedLockWhoseLockerEndedStartsOne)
{
    // With no locker left to watch, the steps are the same as for a new Lock().
    rule.Adopt(false);
    EXPECT_THAT(actions.Take(), ElementsAre("blank", "cover held", "locked hint", "start locker"));
    EXPECT_TRUE(rule.Locked());
}

TEST(LockRuleWithoutALocker, AnAdoptedLockIsKeptWhileItsLockerRunsAndElseABlank)
{
    RecordingLockActions actions;
    LockRule rule(actions, false);
    // No locker runs and none can be started, so holding the cover would leave nothing to end the
    // lock. The rule blanks, sets the hint to unlocked and stays unlocked, which is why the next
    // Adopt() can still take effect.
    rule.Adopt(false);
    EXPECT_THAT(actions.Take(), ElementsAre("blank", "unlocked hint"));
    EXPECT_FALSE(rule.Locked());
    rule.Adopt(true);
    EXPECT_THAT(actions.Take(), ElementsAre("blank", "cover held", "locked hint"));
    EXPECT_TRUE(rule.Locked());
}

TEST(LockRuleWithoutALocker, ALockIsABlank)
{
    RecordingLockActions actions;
    LockRule rule(actions, false);
    rule.Lock();
    rule.SleepComing();
    rule.Unlock();
    // Three calls leave two blanks: there is no cover, no hint and no locker, and the coming sleep
    // is neither made to wait nor let go by a step of its own.
    EXPECT_THAT(actions.journal, ElementsAre("blank", "blank"));
    EXPECT_FALSE(rule.Locked());
}

} // namespace
