// SPDX-License-Identifier: MIT
// Who ends a lock; see lock_rule.h.
#include "lock_rule.h"

void LockRule::Lock()
{
    actions_.Blank();
    if (!lockerSet_ || locked_)
        return; // without a locker a lock is a blank; and never two lockers
    locked_ = true;
    actions_.CoverForLock(true);
    actions_.LockedHint(true);
    Start();
}

void LockRule::Start()
{
    if (!actions_.StartLocker())
        actions_.RetryLater(); // the cover stays: the desktop is never shown
}

void LockRule::LockerEnded(LockerEnd end)
{
    if (!locked_)
        return; // one that Unlock ended
    switch (end) {
    case LockerEnd::Unlocked: End(); break;
    case LockerEnd::Killed: Start(); break;
    case LockerEnd::Failed:
        actions_.RetryLater(); // at once could spin: it may fail the same way
        break;
    }
}

void LockRule::Retry()
{
    if (locked_)
        Start();
}

void LockRule::Unlock()
{
    if (!locked_)
        return;
    actions_.StopLocker();
    End();
}

void LockRule::End()
{
    locked_ = false;
    actions_.CoverForLock(false);
    actions_.LockedHint(false);
    actions_.Light();
}
