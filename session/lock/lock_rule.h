// SPDX-License-Identifier: MIT
// Who ends a lock. A lock is asked for by logind's Lock, by
// org.freedesktop.ScreenSaver.Lock (`orvane --lock`, `xdg-screensaver lock`),
// by the screen staying dark for [System] LockAfter, or by the coming sleep;
// it blanks at once and starts the user's locker ([System] LockCommand) above
// a cover that stays beneath it. Only two things end it: the locker's own
// exit with status 0, and logind's Unlock. Never two lockers; a locker killed
// by a signal is started again at once, one that fails is tried again a
// moment later, and the cover stays meanwhile: a lock never shows the
// desktop. Without a locker, a lock is a blank. Single-threaded: the
// library's loop calls everything.
#pragma once

#include "session/locker_process.h"

// What a lock does, on the loop; the real one is the holds', tests record.
class LockActions {
public:
    virtual ~LockActions() = default;
    virtual void Blank() = 0;            // dark at once
    virtual void Light() = 0;            // as a key: lit, the countdown afresh
    virtual bool StartLocker() = 0;      // false: the command cannot be run
    virtual void StopLocker() = 0;       // ends the running locker, if any
    virtual void CoverForLock(bool) = 0; // the cover stays, under the locker
    virtual void LockedHint(bool) = 0;   // told to logind
    virtual void RetryLater() = 0;       // calls LockRule::Retry in a moment
};

class LockRule {
public:
    LockRule(LockActions& actions, bool lockerSet) : actions_(actions), lockerSet_(lockerSet) {}

    void Lock();
    void LockerEnded(LockerEnd end);
    void Retry();
    void Unlock();
    bool Locked() const { return locked_; }

private:
    void Start();
    void End();

    LockActions& actions_;
    const bool lockerSet_;
    bool locked_ = false;
};
