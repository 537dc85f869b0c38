// SPDX-License-Identifier: MIT
// What a lock does on the library's loop (lock_rule.h's LockActions): the
// hook's blank and key, the user's locker as a process, the cover held
// beneath it, logind's locked hint, and a retry a moment later.
#pragma once

#include <functional>
#include <string>

#include "lock_rule.h"
#include "saver_control.h"
#include "session/locker_process.h"
#include "session/login_session.h"

// A locker that failed, or could not be run, is tried again after this.
constexpr int LOCKER_RETRY_MS = 1000;

class LockSteps final : public LockActions {
public:
    // `ended` hears how each locker ended; `retry` is the loop's timer that
    // tries again.
    LockSteps(SaverControl& saver, LoginSession& login, std::string command, std::string display,
              std::function<void(LockerEnd)> ended, int retry);

    // Says, once for each lock that is due, why the locker cannot run.
    void NewLock() { said_ = false; }
    // Why the locker cannot run, as last found; empty when it can.
    const std::string& Problem() const { return problem_; }
    pid_t LockerPid() const { return locker_.Pid(); }

    void Blank() override;
    void Light() override;
    bool StartLocker() override;
    void StopLocker() override;
    void CoverForLock(bool held) override;
    void LockedHint(bool locked) override;
    void RetryLater() override;

private:
    SaverControl& saver_;
    LoginSession& login_;
    const std::string command_;
    const std::string display_;
    const std::function<void(LockerEnd)> ended_;
    const int retry_;
    LockerProcess locker_;
    std::string problem_;
    bool said_ = false;
};
