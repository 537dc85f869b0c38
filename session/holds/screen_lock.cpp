// SPDX-License-Identifier: MIT
// The screen lock on the library's loop; see screen_lock.h.
#include "screen_lock.h"

#include <cstdio>
#include <utility>

#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "session/cover_lock.h"

namespace {

// Carries out a screen lock for the rule object, which decides while this class acts. Lock
// requests, the dark-screen timer, logind's news and a coming sleep end in calls on rule_, which
// calls back through Blank, StartLocker and the other overrides. The locker's end is handed to the
// rule too. A sleep is held back by login_.DelaySleep(true) until LetSleep releases it, and the
// delay is taken again once the sleep is over.
ScreenLock* current = nullptr; // for the cover's word that the locker is up

void Say(const std::string& command, const std::string& problem)
{
    std::fprintf(stderr,
                 "tessmir: [System] LockCommand '%s' cannot be run: %s; a lock keeps the screen dark until "
                 "it can, or until loginctl unlock-session\n",
                 command.c_str(), problem.c_str());
}

} // namespace

// rule_ is told whether a locker is set, so command_ must stay declared before it in the class:
// members are initialised in declaration order.
ScreenLock::ScreenLock(SaverControl& saver, LoginSession& login, std::string display)
    : saver_(saver), login_(login), display_(std::move(display)), command_(SystemSettingString("LockCommand", "")),
      lockAfterS_(SystemSettingInt("LockAfter", 0)), lockOnSleep_(SystemSettingInt("LockOnSleep", 1) != 0),
      rule_(*this, !command_.empty())
{
    // Checked at start so a bad command is reported before the first lock. said_ stays false here,
    // so that lock reports it again.
    if (!command_.empty() && !(problem_ = WhyCannotRun(command_)).empty())
        Say(command_, problem_);
    retryTimer_ = saverloop::AddTimer([this] { rule_.Retry(); });
    lockAfterTimer_ = saverloop::AddTimer([this] { LockNow(); });
    sleepTimer_ = saverloop::AddTimer([this] { LetSleep(); });
    current = this;
    // The callback captures nothing and goes through current; the word counts only while a sleep
    // is waiting.
    WatchLockerShown([] {
        if (current && current->sleepWaits_)
            current->LetSleep();
    });
    // Taken ahead of any sleep, so that logind already waits when one comes.
    login_.DelaySleep(true);
}

ScreenLock::~ScreenLock()
{
    // The callback is withdrawn before current is cleared and the timers it reaches are removed.
    WatchLockerShown(nullptr);
    current = nullptr;
    saverloop::RemoveTimer(retryTimer_);
    saverloop::RemoveTimer(lockAfterTimer_);
    saverloop::RemoveTimer(sleepTimer_);
    login_.DelaySleep(false);
}

void ScreenLock::Lock() { LockNow(); }

// Each lock that is due says again why its locker cannot run; the retries
// that follow do not.
void ScreenLock::LockNow()
{
    said_ = false;
    rule_.Lock();
}

std::string ScreenLock::State()
{
    if (command_.empty())
        return "";
    // A problem outranks the lock's state, so this is the answer even while locked.
    if (!problem_.empty())
        return "cannot run '" + command_ + "': " + problem_;
    if (!rule_.Locked())
        return "unlocked; locker '" + command_ + "'";
    if (locker_.Pid() < 0)
        return "locked; starting '" + command_ + "' again";
    return "locked by '" + command_ + "' (pid " + std::to_string(locker_.Pid()) + ")";
}

void ScreenLock::ScreenDark(bool dark)
{
    // Going dark arms the timer and going lit disarms it with -1. LockAfter 5 gives 5000 ms; 0 or
    // less gives 0 ms.
    const bool due = dark && !command_.empty() && !rule_.Locked();
    saverloop::SetTimer(lockAfterTimer_, due ? (lockAfterS_ > 0 ? lockAfterS_ * 1000 : 0) : -1);
}

void ScreenLock::LoginSaid(LoginNews news)
{
    switch (news) {
    case LoginNews::Lock: LockNow(); break;
    case LoginNews::Unlock: rule_.Unlock(); break;
    case LoginNews::SleepComing: SleepComing(); break;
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
    if (lockOnSleep_ && !command_.empty()) {
        // Read before LockNow, which may start a locker: a new process has a pid but perhaps no
        // window yet.
        const bool lockerUp = rule_.Locked() && locker_.Pid() > 0;
        LockNow();
        if (lockerUp)
            LetSleep(); // its window is up already
        else
            saverloop::SetTimer(sleepTimer_, locker_.Pid() > 0 ? SLEEP_WAIT_MS : COVER_SETTLE_MS);
    } else {
        saver_.Blank();
        saverloop::SetTimer(sleepTimer_, COVER_SETTLE_MS);
    }
}

void ScreenLock::LetSleep()
{
    // Reached from the locker's window, the timer or SleepComing, whichever is first; clearing the
    // flag and the timer keeps the others from releasing again.
    sleepWaits_ = false;
    saverloop::SetTimer(sleepTimer_, -1);
    login_.DelaySleep(false);
}

void ScreenLock::Blank() { saver_.Blank(); }

void ScreenLock::Light() { saver_.Activity(); }

bool ScreenLock::StartLocker()
{
    // Looked up afresh at each try, so a command that has become runnable is found by a retry.
    problem_ = WhyCannotRun(command_);
    if (!problem_.empty()) {
        if (!std::exchange(said_, true))
            Say(command_, problem_);
        return false;
    }
    return locker_.Start(command_, display_, [this](LockerEnd end) { rule_.LockerEnded(end); });
}

void ScreenLock::StopLocker() { locker_.Stop(); }

void ScreenLock::CoverForLock(bool held) { HoldCoverForLock(held); }

void ScreenLock::LockedHint(bool locked) { login_.SetLockedHint(locked); }

void ScreenLock::RetryLater() { saverloop::SetTimer(retryTimer_, LOCKER_RETRY_MS); }
