// SPDX-License-Identifier: MIT
// The screen lock on the library's loop: the settings that name the locker
// ([System] LockCommand, LockAfter, LockOnSleep), the locker's process, the
// cover held beneath it, logind's locked hint, and the coming sleep held
// back until the screen is locked. Who ends a lock is lock_rule.h's to say.
#pragma once

#include <string>

#include "lock_control.h"
#include "lock_rule.h"
#include "saver_control.h"
#include "session/locker_process.h"
#include "session/login_session.h"

// The longest the coming sleep waits for the locker's window.
constexpr int SLEEP_WAIT_MS = 3000;
// A locker that failed, or could not be run, is tried again after this.
constexpr int LOCKER_RETRY_MS = 1000;
// A blank before sleep with no locker: time for the cover to reach the screen.
constexpr int COVER_SETTLE_MS = 200;

class ScreenLock final : public LockControl, private LockActions {
public:
    // `display` is the X display the locker is given.
    ScreenLock(SaverControl& saver, LoginSession& login, std::string display);
    ~ScreenLock() override;
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    void Lock() override;
    std::string State() override;
    // Dark for [System] LockAfter seconds: locked.
    void ScreenDark(bool dark);
    void LoginSaid(LoginNews news);

private:
    void Blank() override;
    void Light() override;
    bool StartLocker() override;
    void StopLocker() override;
    void CoverForLock(bool held) override;
    void LockedHint(bool locked) override;
    void RetryLater() override;
    void LockNow();
    void SleepComing();
    void LetSleep();

    SaverControl& saver_;
    LoginSession& login_;
    const std::string display_;
    const std::string command_;
    const int lockAfterS_;
    const bool lockOnSleep_;
    LockRule rule_;
    LockerProcess locker_;
    std::string problem_; // why the command cannot be run, as last found
    int retryTimer_ = 0;
    int lockAfterTimer_ = 0;
    int sleepTimer_ = 0;
    bool sleepWaits_ = false;
    bool said_ = false; // this lock said why its locker cannot run
};
