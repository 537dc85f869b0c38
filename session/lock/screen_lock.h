// SPDX-License-Identifier: MIT
// The screen lock on the library's loop: the settings that name the locker
// ([System] LockCommand, WaylandLockCommand: locker_choice.h; LockAfter,
// LockOnSleep), what asks for a lock, and
// the coming sleep held back until the screen is locked. Who ends a lock is
// lock_rule.h's to say; what a lock does, lock_steps.h's.
#pragma once

#include <memory>
#include <string>

#include "lock_control.h"
#include "lock_rule.h"
#include "lock_steps.h"
#include "session/compositor_lock.h"
#include "session/locker_choice.h"
#include "session/login_session.h"
#include "session/saver_control.h"
#include "compositor_lock_steps.h"

// A blank before sleep with no locker: time for the cover to reach the screen.
constexpr int COVER_SETTLE_MS = 200;

class ScreenLock final : public LockControl {
public:
    // `display` is the X display the locker is given; `compositor`, the
    // display back end's hold on all input, taken around the X steps
    // (compositor_lock_steps.h; nullptr: the X steps alone).
    ScreenLock(SaverControl& saver, LoginSession& login, const std::string& display,
               std::unique_ptr<CompositorLock> compositor);
    ~ScreenLock() override;
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    std::string Lock() override;
    std::string State() override;
    bool Held() override { return rule_.Locked(); }
    // Dark for [System] LockAfter seconds: locked.
    void ScreenDark(bool dark);
    void LoginSaid(LoginNews news);

private:
    void AdoptRecordedLock();
    void SleepComing();

    std::string CompositorState() const;
    std::string LockStageState() const;

    SaverControl& saver_;
    LoginSession& login_;
    const std::unique_ptr<CompositorLock> compositor_;
    const LockerChoice choice_;
    const std::string command_;
    const int lockAfterS_;
    const bool lockOnSleep_;
    const int retryTimer_;
    const int sleepTimer_;
    const int holdTimer_;
    LockSteps steps_;
    const std::unique_ptr<CompositorLockSteps> compositorSteps_; // with a compositor's hold only
    LockRule rule_;
    int lockAfterTimer_ = 0;
    int settleTimer_ = 0;
};
