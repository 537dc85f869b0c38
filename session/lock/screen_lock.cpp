// SPDX-License-Identifier: MIT
// The screen lock on the library's loop; see screen_lock.h.
#include "screen_lock.h"

#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "session/cover_lock.h"

namespace {

ScreenLock* current = nullptr; // for the cover's word that the locker is up
LockRule* currentRule = nullptr;

} // namespace

ScreenLock::ScreenLock(SaverControl& saver, LoginSession& login, const std::string& display)
    : saver_(saver), login_(login), command_(SystemSettingString("LockCommand", "")),
      lockAfterS_(SystemSettingInt("LockAfter", 0)), lockOnSleep_(SystemSettingInt("LockOnSleep", 1) != 0),
      retryTimer_(saverloop::AddTimer([] { currentRule->Retry(); })),
      steps_(saver, login, command_, display, [](LockerEnd end) { currentRule->LockerEnded(end); }, retryTimer_),
      rule_(steps_, !command_.empty())
{
    current = this;
    currentRule = &rule_;
    lockAfterTimer_ = saverloop::AddTimer([this] { Lock(); });
    sleepTimer_ = saverloop::AddTimer([this] { LetSleep(); });
    WatchLockerShown([] {
        if (current && current->sleepWaits_)
            current->LetSleep();
    });
    login_.DelaySleep(true);
}

ScreenLock::~ScreenLock()
{
    WatchLockerShown(nullptr);
    current = nullptr;
    currentRule = nullptr;
    saverloop::RemoveTimer(retryTimer_);
    saverloop::RemoveTimer(lockAfterTimer_);
    saverloop::RemoveTimer(sleepTimer_);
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
    if (!rule_.Locked())
        return "unlocked; locker '" + command_ + "'";
    if (steps_.LockerPid() < 0)
        return "locked; starting '" + command_ + "' again";
    return "locked by '" + command_ + "' (pid " + std::to_string(steps_.LockerPid()) + ")";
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
    sleepWaits_ = true;
    if (!lockOnSleep_ || command_.empty()) {
        saver_.Blank();
        saverloop::SetTimer(sleepTimer_, COVER_SETTLE_MS);
        return;
    }
    const bool lockerUp = rule_.Locked() && steps_.LockerPid() > 0;
    Lock();
    if (lockerUp)
        LetSleep(); // its window is up already
    else
        saverloop::SetTimer(sleepTimer_, steps_.LockerPid() > 0 ? SLEEP_WAIT_MS : COVER_SETTLE_MS);
}

void ScreenLock::LetSleep()
{
    sleepWaits_ = false;
    saverloop::SetTimer(sleepTimer_, -1);
    login_.DelaySleep(false);
}
