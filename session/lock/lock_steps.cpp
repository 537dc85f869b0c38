// SPDX-License-Identifier: MIT
// What a lock does on the library's loop; see lock_steps.h.
#include "lock_steps.h"

#include <cstdio>
#include <utility>

#include "platform/saver_loop.h"
#include "session/cover_lock.h"

namespace {

void Say(const std::string& command, const std::string& problem)
{
    std::fprintf(stderr,
                 "tessmir: [System] LockCommand '%s' cannot be run: %s; a lock keeps the screen dark until "
                 "it can, or until loginctl unlock-session\n",
                 command.c_str(), problem.c_str());
}

} // namespace

LockSteps::LockSteps(SaverControl& saver, LoginSession& login, std::string command, std::string display,
                     std::function<void(LockerEnd)> ended, int retry)
    : saver_(saver), login_(login), command_(std::move(command)), display_(std::move(display)),
      ended_(std::move(ended)), retry_(retry)
{
    if (!command_.empty() && !(problem_ = WhyCannotRun(command_)).empty())
        Say(command_, problem_); // when the setting is read
}

void LockSteps::Blank() { saver_.Blank(); }

void LockSteps::Light() { saver_.Activity(); }

bool LockSteps::StartLocker()
{
    problem_ = WhyCannotRun(command_);
    if (!problem_.empty()) {
        if (!std::exchange(said_, true))
            Say(command_, problem_);
        return false;
    }
    return locker_.Start(command_, display_, ended_);
}

void LockSteps::StopLocker() { locker_.Stop(); }

void LockSteps::CoverForLock(bool held) { HoldCoverForLock(held); }

void LockSteps::LockedHint(bool locked) { login_.SetLockedHint(locked); }

void LockSteps::RetryLater() { saverloop::SetTimer(retry_, LOCKER_RETRY_MS); }
