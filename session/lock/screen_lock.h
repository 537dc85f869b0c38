// SPDX-License-Identifier: MIT
// The screen lock on the library's loop: the settings that name the locker
// ([System] LockCommand, LockAfter, LockOnSleep), what asks for a lock, and
// the coming sleep held back until the screen is locked. Who ends a lock is
// lock_rule.h's to say; what a lock does, lock_steps.h's.
#pragma once

#include <string>

#include "lock_control.h"
#include "lock_rule.h"
#include "lock_steps.h"
#include "saver_control.h"
#include "session/login_session.h"

// A blank before sleep with no locker: time for the cover to reach the screen.
constexpr int COVER_SETTLE_MS = 200;

class ScreenLock final : public LockControl {
public:
    // `display` is the X display the locker is given.
    ScreenLock(SaverControl& saver, LoginSession& login, const std::string& display);
    ~ScreenLock() override;
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    void Lock() override;
    std::string State() override;
    bool Held() override { return rule_.Locked(); }
    // Dark for [System] LockAfter seconds: locked.
    void ScreenDark(bool dark);
    void LoginSaid(LoginNews news);

private:
    void SleepComing();

    SaverControl& saver_;
    LoginSession& login_;
    const std::string command_;
    const int lockAfterS_;
    const bool lockOnSleep_;
    const int retryTimer_;
    const int sleepTimer_;
    LockSteps steps_;
    LockRule rule_;
    int lockAfterTimer_ = 0;
    int settleTimer_ = 0;
};
