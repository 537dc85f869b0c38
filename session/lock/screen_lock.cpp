// SPDX-License-Identifier: MIT
// The screen lock on the library's loop; see screen_lock.h.
#include "screen_lock.h"

#include <cstdio>
#include <utility>

#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "session/cover_lock.h"
#include "session/lock_handover.h"

namespace {

ScreenLock* current = nullptr;
LockSteps* currentSteps = nullptr; // for the cover's word that the locker is up
LockRule* currentRule = nullptr;
CompositorLockSteps* currentCompositor = nullptr;

LockerChoice ChosenLocker(bool wayland)
{
    LockerChoice choice = ChooseLocker(wayland, SystemSettingString("LockCommand", ""),
                                       SystemSettingString("WaylandLockCommand", ""),
                                       [](const std::string& command) { return WhyCannotRun(command).empty(); });
    if (!choice.wrong.empty())
        std::fprintf(stderr, "tessmir: lock: %s\n", choice.wrong.c_str());
    return choice;
}

} // namespace

ScreenLock::ScreenLock(SaverControl& saver, LoginSession& login, const std::string& display,
                       std::unique_ptr<CompositorLock> compositor)
    : saver_(saver), login_(login), compositor_(std::move(compositor)), choice_(ChosenLocker(compositor_ != nullptr)),
      command_(choice_.command), lockAfterS_(SystemSettingInt("LockAfter", 0)),
      lockOnSleep_(SystemSettingInt("LockOnSleep", 1) != 0),
      retryTimer_(saverloop::AddTimer([] { currentRule->Retry(); })),
      sleepTimer_(saverloop::AddTimer([] { currentRule->SleepWaitOver(); })),
      holdTimer_(saverloop::AddTimer([] { currentCompositor->Look(); })),
      steps_(
          saver, login, command_, display, [](LockerEnd end) { currentRule->LockerEnded(end); },
          compositor_ ? std::function<void()>() : [] { currentRule->LockerSaysLocked(); }, retryTimer_, sleepTimer_),
      compositorSteps_(compositor_ ? std::make_unique<CompositorLockSteps>(
                                      steps_, *compositor_, [this](int ms) { saverloop::SetTimer(holdTimer_, ms); },
                                      [] { // the compositor holds the lock: the locker is up
                                          currentSteps->LockerShown();
                                          currentRule->LockerShown();
                                      })
                                : nullptr),
      rule_(compositorSteps_ ? static_cast<LockActions&>(*compositorSteps_) : steps_, !command_.empty())
{
    current = this;
    currentSteps = &steps_;
    currentRule = &rule_;
    currentCompositor = compositorSteps_.get();
    lockAfterTimer_ = saverloop::AddTimer([this] { Lock(); });
    settleTimer_ = saverloop::AddTimer([this] { login_.DelaySleep(false); });
    WatchLockerShown([] { // the locker's X window over the cover; around a compositor's hold, the hold says
        if (current && !current->compositorSteps_) {
            currentSteps->LockerShown();
            currentRule->LockerShown();
        }
    });
    login_.DelaySleep(true);
    // After the takeover's own steps, which light a screen the copy that
    // ended left dark.
    saverloop::Post([] {
        if (current)
            current->AdoptRecordedLock();
    });
}

ScreenLock::~ScreenLock()
{
    SayLockLeft();
    WatchLockerShown(nullptr);
    current = nullptr;
    currentSteps = nullptr;
    currentRule = nullptr;
    currentCompositor = nullptr;
    saverloop::RemoveTimer(retryTimer_);
    saverloop::RemoveTimer(holdTimer_);
    saverloop::RemoveTimer(lockAfterTimer_);
    saverloop::RemoveTimer(sleepTimer_);
    saverloop::RemoveTimer(settleTimer_);
    login_.DelaySleep(false);
}

// The lock of a copy that ended is this one's now: a record that cannot be
// trusted is taken for a lock too.
void ScreenLock::AdoptRecordedLock()
{
    const LockRecordRead read = ReadLockRecord(LockRecordPath());
    if (read.state == LockRecordState::Unlocked)
        return;
    if (read.state == LockRecordState::Untrusted)
        std::fprintf(stderr, "tessmir: %s; the screen is locked as if it were\n", read.why.c_str());
    const bool running = steps_.Adopt(read.record);
    if (running)
        std::fprintf(stderr,
                     "tessmir: the screen was left locked by locker process %d; this process takes the lock over\n",
                     static_cast<int>(read.record.locker));
    else if (read.state == LockRecordState::Locked)
        std::fprintf(stderr,
                     "tessmir: the screen was left locked and its locker has ended; this process locks it again\n");
    rule_.Adopt(running);
}

// Each lock that is due says again why its locker cannot run; the retries
// that follow do not. A refused lock changes nothing: a blank would pass for
// a lock.
std::string ScreenLock::Lock()
{
    if (command_.empty())
        return choice_.refusal;
    steps_.NewLock();
    rule_.Lock();
    return "";
}

std::string ScreenLock::State()
{
    if (command_.empty())
        return choice_.wrong.empty() ? "unavailable (" + choice_.refusal + ")" : choice_.wrong;
    const std::string wrong = choice_.wrong.empty() ? "" : choice_.wrong + "; instead ";
    if (!steps_.Problem().empty())
        return wrong + "cannot run '" + command_ + "': " + steps_.Problem();
    return wrong + LockStageState();
}

std::string ScreenLock::LockStageState() const
{
    const std::string pid = std::to_string(steps_.LockerPid());
    switch (rule_.Stage()) {
    case LockStage::Unlocked: return "unlocked; locker '" + command_ + "'";
    case LockStage::Starting: return "locked; starting '" + command_ + "' (pid " + pid + ")" + CompositorState();
    case LockStage::Up: return "locked by '" + command_ + "'" + CompositorState() + " (pid " + pid + ")";
    case LockStage::Failing: break;
    }
    return "locked; the locker '" + command_ + "' cannot lock the screen: " + steps_.Failure() + CompositorState();
}

std::string ScreenLock::CompositorState() const { return compositorSteps_ ? "; " + compositorSteps_->Describe() : ""; }

void ScreenLock::ScreenDark(bool dark)
{
    const bool due = dark && choice_.named && !command_.empty() && !rule_.Locked();
    saverloop::SetTimer(lockAfterTimer_, due ? (lockAfterS_ > 0 ? lockAfterS_ * 1000 : 0) : -1);
}

void ScreenLock::LoginSaid(LoginNews news)
{
    switch (news) {
    case LoginNews::Lock:
        if (const std::string refused = Lock(); !refused.empty())
            std::fprintf(stderr, "tessmir: logind asked to lock the screen; not locked: %s\n", refused.c_str());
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
    case LoginNews::Inhibitors: // the holds'
        break;
    }
}

// Dark, and locked when a locker is named, before logind may go on: the
// screen never wakes to an unlocked desktop.
void ScreenLock::SleepComing()
{
    if (!lockOnSleep_ || !choice_.named || command_.empty()) {
        saver_.Blank();
        saverloop::SetTimer(settleTimer_, COVER_SETTLE_MS);
        return;
    }
    steps_.NewLock();
    rule_.SleepComing();
}
