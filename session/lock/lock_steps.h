// SPDX-License-Identifier: MIT
// What a lock does on the library's loop (lock_rule.h's LockActions): the
// hook's blank and key, the user's locker as a process (or one a copy that
// ended left running), the cover held beneath it and holding the input
// while no locker does, logind's locked hint, the display's lock record,
// logind's delay of sleep, and the loop's timers.
#pragma once

#include <functional>
#include <string>

#include "lock_rule.h"
#include "session/adopted_locker.h"
#include "session/lock_record.h"
#include "session/locker_process.h"
#include "session/login_session.h"
#include "session/saver_control.h"

class LockSteps final : public LockActions {
public:
    // `ended` hears how each locker ended, `saysLocked` that the running one
    // closed its XSS_SLEEP_LOCK_FD (nullptr: none is given one); `retry` and
    // `sleepWait` are the loop's timers that call the rule back.
    LockSteps(SaverControl& saver, LoginSession& login, std::string command, std::string display,
              std::function<void(LockerEnd)> ended, std::function<void()> saysLocked, int retry, int sleepWait);

    // Says, once for each lock that is due, why the locker cannot run or
    // cannot lock.
    void NewLock() { said_ = false; }
    // Why the locker cannot run, as last found; empty when it can.
    const std::string& Problem() const { return problem_; }
    // Why the last locker could not lock, as last found; empty when it could.
    const std::string& Failure() const { return failure_; }
    void LockerShown() { failure_.clear(); }
    pid_t LockerPid() const { return locker_.Pid() > 0 ? locker_.Pid() : adopted_.Pid(); }
    // Watches the locker a record names; false when it no longer runs.
    bool Adopt(const LockRecord& record);

    void Blank() override;
    void Light() override;
    bool StartLocker() override;
    void StopLocker() override;
    void CoverForLock(bool held) override;
    void LockedHint(bool locked) override;
    void RetryLater(int ms) override;
    void SleepWait(int ms) override;
    bool CoverOnTop() override;
    void LetSleep(SleepGoes why) override;

private:
    void SayOnce(const std::string& what);

    SaverControl& saver_;
    LoginSession& login_;
    const std::string command_;
    const std::string display_;
    const std::function<void(LockerEnd)> ended_;
    const std::function<void()> saysLocked_;
    const int retry_;
    const int sleepWait_;
    const std::string recordPath_ = LockRecordPath();
    LockerProcess locker_;
    AdoptedLocker adopted_;
    std::string problem_;
    std::string failure_;
    bool said_ = false;
};
