// SPDX-License-Identifier: MIT
// Who ends a lock; see lock_rule.h.
#include "lock_rule.h"

#include <algorithm>

void LockRule::Lock()
{
    actions_.Blank();
    if (!lockerSet_ || Locked())
        return; // without a locker a lock is a blank; and never two lockers
    failures_ = 0;
    stage_ = LockStage::Starting;
    actions_.CoverForLock(true);
    actions_.LockedHint(true);
    Start();
}

void LockRule::Adopt(bool lockerRuns)
{
    if (Locked())
        return;
    actions_.Blank();
    if (!lockerRuns && !lockerSet_) {
        actions_.LockedHint(false); // nothing here can lock: the record goes
        return;
    }
    failures_ = 0;
    stage_ = LockStage::Starting; // up once its window is seen again
    actions_.CoverForLock(true);
    actions_.LockedHint(true);
    if (!lockerRuns)
        Start();
}

void LockRule::Start()
{
    stage_ = LockStage::Starting;
    if (!actions_.StartLocker())
        Failed();
}

// The cover stays meanwhile: the desktop is never shown. A locker that
// fails at once would spin if it were always started again at once.
void LockRule::Failed()
{
    stage_ = LockStage::Failing;
    lockerSays_ = false; // the next locker has said nothing yet
    const int ms = failures_ == 0 ? 0
                                  : std::min(LOCKER_RETRY_MAX_MS, LOCKER_RETRY_FIRST_MS << std::min(failures_ - 1, 8));
    ++failures_;
    actions_.RetryLater(ms);
}

void LockRule::LockerEnded(LockerEnd end)
{
    if (!Locked())
        return; // one that Unlock ended
    if (end == LockerEnd::Unlocked)
        End();
    else
        Failed();
}

void LockRule::LockerShown()
{
    if (stage_ != LockStage::Starting)
        return;
    stage_ = LockStage::Up;
    failures_ = 0;
    if (sleepWaits_)
        LetSleep(SleepGoes::LockerUp);
}

// Only a word: the cover, not the locker's claim, keeps the screen, so the
// sleep goes only once the cover is read back on top.
void LockRule::LockerSaysLocked()
{
    if (stage_ != LockStage::Starting)
        return;
    lockerSays_ = true;
    if (sleepWaits_)
        SleepIfCovered(SleepGoes::LockerSaysLocked);
}

void LockRule::Retry()
{
    if (stage_ == LockStage::Failing)
        Start();
}

void LockRule::Unlock()
{
    if (!Locked())
        return;
    actions_.StopLocker();
    End();
}

void LockRule::End()
{
    stage_ = LockStage::Unlocked;
    lockerSays_ = false;
    actions_.CoverForLock(false);
    actions_.LockedHint(false);
    actions_.Light();
    if (sleepWaits_)
        LetSleep(SleepGoes::Unlocked);
}

void LockRule::SleepComing()
{
    Lock();
    if (!Locked())
        return;
    sleepWaits_ = true;
    if (stage_ == LockStage::Up)
        LetSleep(SleepGoes::LockerUp);
    else if (lockerSays_)
        SleepIfCovered(SleepGoes::LockerSaysLocked);
    else
        actions_.SleepWait(SLEEP_WAIT_MS);
}

// Never on a guess: only the cover read back on top lets it go on unlocked
// by a locker's window.
void LockRule::SleepWaitOver()
{
    if (sleepWaits_)
        SleepIfCovered(lockerSays_ ? SleepGoes::LockerSaysLocked : SleepGoes::CoverOnTop);
}

void LockRule::SleepIfCovered(SleepGoes why)
{
    if (actions_.CoverOnTop())
        LetSleep(why);
    else
        actions_.SleepWait(COVER_CHECK_MS);
}

void LockRule::LetSleep(SleepGoes why)
{
    sleepWaits_ = false;
    actions_.LetSleep(why);
}
