// SPDX-License-Identifier: MIT
// What a lock does around a compositor's hold on all input; see compositor_lock_steps.h.
#include "compositor_lock_steps.h"

bool CompositorLockSteps::StartLocker()
{
    ownHold_ = false;
    compositor_.Hold(false); // the locker's to take
    lockerHolds_ = false;
    looks_ = 0;
    running_ = steps_.StartLocker();
    arm_(running_ && !unknown_ ? HOLD_LOOK_MS : -1);
    return running_;
}

void CompositorLockSteps::StopLocker()
{
    steps_.StopLocker();
    running_ = false;
    lockerHolds_ = false;
}

// The cover first, so it is up before the X cover's own change.
void CompositorLockSteps::CoverForLock(bool held)
{
    locked_ = held;
    if (held) {
        compositor_.Cover(true);
        steps_.CoverForLock(true);
        return;
    }
    steps_.CoverForLock(false);
    compositor_.Hold(false);
    compositor_.Cover(false);
    ownHold_ = running_ = lockerHolds_ = false;
    arm_(-1);
}

// The locker ended or cannot run: orvane holds the input until the next.
void CompositorLockSteps::RetryLater(int ms)
{
    running_ = lockerHolds_ = false;
    steps_.RetryLater(ms);
    Look();
}

void CompositorLockSteps::Look()
{
    if (!locked_ || unknown_ || lockerHolds_ || ownHold_)
        return;
    const bool probe = running_ && ++looks_ * HOLD_LOOK_MS < HOLD_GRACE_MS;
    const InputHolder holder = probe ? compositor_.Probe() : compositor_.Hold(true);
    unknown_ = holder == InputHolder::Unknown;
    if (running_ && holder == InputHolder::Other) {
        lockerHolds_ = true;
        held_();
    }
    ownHold_ = !probe && holder == InputHolder::Free;
    // While it starts, the locker has yet to take it; while no locker runs,
    // the one that ended may hold it a moment longer.
    arm_(unknown_ || lockerHolds_ || ownHold_ ? -1 : HOLD_LOOK_MS);
}

std::string CompositorLockSteps::Describe() const
{
    if (unknown_)
        return "no input inhibitor to ask (none, or the compositor's session lock instead); orvane's cover takes the "
               "keyboard";
    if (lockerHolds_)
        return "the compositor holds the lock";
    if (running_ && ownHold_)
        return "the locker took no hold of the compositor's input; orvane holds it, and only the locker's exit 0 "
               "or loginctl unlock-session ends the lock";
    if (running_)
        return "the compositor does not hold the lock yet; orvane's cover takes the keyboard";
    if (ownHold_)
        return "orvane holds the compositor's input until the locker is back";
    return "orvane's cover takes the keyboard";
}
