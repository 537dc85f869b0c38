// SPDX-License-Identifier: MIT
// The screen lock on the library's loop; see screen_lock.h.
#include "screen_lock.h"

#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "session/cover_lock.h"

namespace {

LockSteps* currentSteps = nullptr; // for the cover's word that the locker is up
LockRule* currentRule = nullptr;

} // namespace

ScreenLock::ScreenLock(SaverControl& saver, LoginSession& login, const std::string& display)
    : saver_(saver), login_(login), command_(SystemSettingString("LockCommand", "")),
      lockAfterS_(SystemSettingInt("LockAfter", 0)), lockOnSleep_(SystemSettingInt("LockOnSleep", 1) != 0),
      retryTimer_(saverloop::AddTimer([] { currentRule->Retry(); })),
      sleepTimer_(saverloop::AddTimer([] { currentRule->SleepWaitOver(); })),
      steps_(
          saver, login, command_, display, [](LockerEnd end) { currentRule->LockerEnded(end); }, retryTimer_,
          sleepTimer_),
      rule_(steps_, !command_.empty())
{
    currentSteps = &steps_;
    currentRule = &rule_;
    lockAfterTimer_ = saverloop::AddTimer([this] { Lock(); });
    settleTimer_ = saverloop::AddTimer([this] { login_.DelaySleep(false); });
    WatchLockerShown([] {
        currentSteps->LockerShown();
        currentRule->LockerShown();
    });
    login_.DelaySleep(true);
}

ScreenLock::~ScreenLock()
{
    WatchLockerShown(nullptr);
    currentSteps = nullptr;
    currentRule = nullptr;
    saverloop::RemoveTimer(retryTimer_);
    saverloop::RemoveTimer(lockAfterTimer_);
    saverloop::RemoveTimer(sleepTimer_);
    saverloop::RemoveTimer(settleTimer_);
    login_.DelaySleep(false);
}

// Each lock that is due says again why its locker cannot run; the retries
// that follow do not.
void ScreenLock::Lock()
{
    steps_.NewLock();
    rule_.Lock();
}

std::string ScreenLock::State()
{
    if (command_.empty())
        return "";
    if (!steps_.Problem().empty())
        return "cannot run '" + command_ + "': " + steps_.Problem();
    const std::string pid = std::to_string(steps_.LockerPid());
    switch (rule_.Stage()) {
    case LockStage::Unlocked: return "unlocked; locker '" + command_ + "'";
    case LockStage::Starting: return "locked; starting '" + command_ + "' (pid " + pid + ")";
    case LockStage::Up: return "locked by '" + command_ + "' (pid " + pid + ")";
    case LockStage::Failing: break;
    }
    return "locked; the locker '" + command_ + "' cannot lock the screen: " + steps_.Failure();
}

void ScreenLock::ScreenDark(bool dark)
{
    const bool due = dark && !command_.empty() && !rule_.Locked();
    saverloop::SetTimer(lockAfterTimer_, due ? (lockAfterS_ > 0 ? lockAfterS_ * 1000 : 0) : -1);
}

void ScreenLock::LoginSaid(LoginNews news)
{
    switch (news) {
    case LoginNews::Lock:
        Lock();
        break;
    case LoginNews::Unlock:
        rule_.Unlock();
        break;
    case LoginNews::SleepComing:
        SleepComing();
        break;
    case LoginNews::SleepOver:
        login_.DelaySleep(true); // for the next one
        break;
    }
}

// Dark, and locked when a locker is set, before logind may go on: the
// screen never wakes to an unlocked desktop.
void ScreenLock::SleepComing()
{
    if (!lockOnSleep_ || command_.empty()) {
        saver_.Blank();
        saverloop::SetTimer(settleTimer_, COVER_SETTLE_MS);
        return;
    }
    steps_.NewLock();
    rule_.SleepComing();
}
