// SPDX-License-Identifier: MIT
// Who ends a lock, and what the screen shows meanwhile. A lock is asked for
// by logind's Lock, by org.freedesktop.ScreenSaver.Lock (`orvane --lock`,
// `xdg-screensaver lock`), by the screen staying dark for [System]
// LockAfter, or by the coming sleep; it blanks at once and starts the user's
// locker ([System] LockCommand) above a cover that stays beneath it.
//
// The rule: from the moment a lock is wanted until the locker's exit 0 or
// logind's Unlock, every pixel of every monitor shows either the cover or
// the locker's own windows, and no key or click reaches any other program
// (but a grab another client held before the lock, which X gives no way to
// take away: the cover then stays up and black over everything and the
// locker is tried again until it gets the grab).
//
// Only those two things end it. Never two lockers; a locker that fails or is
// killed is tried again at once, then after longer pauses up to
// LOCKER_RETRY_MAX_MS, until its window is up. The coming sleep waits until
// the locker's window is up, or until SLEEP_WAIT_MS have passed and the cover
// is read back on top of everything; a running locker that says it is locked
// (it closed XSS_SLEEP_LOCK_FD) ends that wait early, the cover still read
// back on top first. Without a locker there is no lock (screen_lock.h refuses
// it). Single-threaded: the library's loop calls everything.
#pragma once

#include "session/locker_process.h"

// The longest the coming sleep waits for the locker's window.
constexpr int SLEEP_WAIT_MS = 3000;
// After that, how often the cover is looked at until it is on top.
constexpr int COVER_CHECK_MS = 100;
// The first retry of a failed locker is at once; each next waits twice as
// long, from this, up to the most.
constexpr int LOCKER_RETRY_FIRST_MS = 250;
constexpr int LOCKER_RETRY_MAX_MS = 2000;

// Why the coming sleep may go on.
enum class SleepGoes {
    LockerUp,         // the locker's window stands over the cover
    LockerSaysLocked, // it closed XSS_SLEEP_LOCK_FD, and the cover is on top
    CoverOnTop,       // the wait ran out with the cover on top
    Unlocked,         // no lock is wanted any more
};

// What a lock does, on the loop; the real one is lock_steps.h's, tests record.
class LockActions {
public:
    virtual ~LockActions() = default;
    virtual void Blank() = 0;            // dark at once
    virtual void Light() = 0;            // as a key: lit, the countdown afresh
    virtual bool StartLocker() = 0;      // false: the command cannot be run
    virtual void StopLocker() = 0;       // ends the running locker, if any
    virtual void CoverForLock(bool) = 0; // the cover stays, under the locker
    virtual void LockedHint(bool) = 0;   // told to logind and the display's record
    virtual void RetryLater(int ms) = 0; // calls LockRule::Retry then
    virtual void SleepWait(int ms) = 0;  // calls LockRule::SleepWaitOver then
    virtual bool CoverOnTop() = 0;       // read back from the screen
    virtual void LetSleep(SleepGoes why) = 0; // logind's delay given back
};

enum class LockStage {
    Unlocked,
    Starting, // the locker runs, its window not up yet
    Up,       // the locker's window stands over the cover
    Failing,  // the locker ended or could not run; tried again in a moment
};

class LockRule {
public:
    LockRule(LockActions& actions, bool lockerSet) : actions_(actions), lockerSet_(lockerSet) {}

    void Lock();
    // A lock that a copy which ended left, taken over: dark and held at once;
    // `lockerRuns` when its locker still runs (and is watched), else one is
    // started. Without a locker of either kind it is a blank.
    void Adopt(bool lockerRuns);
    void LockerEnded(LockerEnd end);
    void LockerShown();
    // The running locker closed the descriptor it was given.
    void LockerSaysLocked();
    void Retry();
    void Unlock();
    // The coming sleep with a lock before it; LetSleep once it may go on.
    void SleepComing();
    void SleepWaitOver();
    bool Locked() const { return stage_ != LockStage::Unlocked; }
    LockStage Stage() const { return stage_; }
    bool SleepWaits() const { return sleepWaits_; }

private:
    void Start();
    void Failed();
    void End();
    void SleepIfCovered(SleepGoes why);
    void LetSleep(SleepGoes why);

    LockActions& actions_;
    const bool lockerSet_;
    LockStage stage_ = LockStage::Unlocked;
    int failures_ = 0; // since the locker's window was last up
    bool sleepWaits_ = false;
    bool lockerSays_ = false; // the running locker says it is locked
};
