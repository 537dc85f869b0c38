// SPDX-License-Identifier: MIT
// What a lock does where the display back end gives a compositor's hold on
// all input (session/compositor_lock.h; a Wayland session's): the X
// session's steps (lock_steps.h), and around them that hold. orvane's cover
// takes the keyboard on every output for the whole lock; while no locker
// runs (a failed one waiting to be tried again, one that cannot be run)
// orvane holds the compositor's input itself, and gives it back just before
// a locker starts, which takes it. Once a started locker holds it (a probe
// finds it taken), the lock is verifiably up: `held` is told (the locker
// counts as up), and the coming sleep may go on. Until then the
// compositor's own key bindings still run (orvane's cover has the keyboard,
// but the bindings come first), so a locker that has not taken it after
// HOLD_GRACE_MS never will: orvane takes it and keeps it, and only logind's
// Unlock, or the locker's exit 0, ends the lock.
#pragma once

#include <functional>
#include <string>

#include "lock_rule.h"
#include "session/compositor_lock.h"

// How often the hold is looked for while a locker starts, or asked again
// while a dying locker still has it.
constexpr int HOLD_LOOK_MS = 250;
// How long a started locker has to take it.
constexpr int HOLD_GRACE_MS = 3000;

class CompositorLockSteps final : public LockActions {
public:
    // `arm(ms)` sets the timer that calls Look() (-1: off).
    CompositorLockSteps(LockActions& steps, CompositorLock& compositor, std::function<void(int ms)> arm,
                     std::function<void()> held)
        : steps_(steps), compositor_(compositor), arm_(std::move(arm)), held_(std::move(held))
    {
    }

    void Look();
    // The locker holds the compositor's input.
    bool LockerHolds() const { return lockerHolds_; }
    // What the compositor holds, for --status.
    std::string Describe() const;

    void Blank() override { steps_.Blank(); }
    void Light() override { steps_.Light(); }
    bool StartLocker() override;
    void StopLocker() override;
    void CoverForLock(bool held) override;
    void LockedHint(bool locked) override { steps_.LockedHint(locked); }
    void RetryLater(int ms) override;
    void SleepWait(int ms) override { steps_.SleepWait(ms); }
    // The overlay is up on every output from the lock's start.
    bool CoverOnTop() override { return locked_; }
    void LetSleep(SleepGoes why) override { steps_.LetSleep(why); }

private:
    LockActions& steps_;
    CompositorLock& compositor_;
    const std::function<void(int)> arm_;
    const std::function<void()> held_;
    bool locked_ = false;
    bool running_ = false;     // a locker was started and has not ended
    bool lockerHolds_ = false; // a probe found it held while the locker runs
    bool ownHold_ = false;     // orvane holds it: no locker runs, or it took none
    int looks_ = 0;            // probes since the locker started
    bool unknown_ = false;     // no input inhibitor to ask
};
