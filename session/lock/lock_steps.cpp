// SPDX-License-Identifier: MIT
// What a lock does on the library's loop; see lock_steps.h.
#include "lock_steps.h"

#include <cstdio>
#include <utility>

#include "platform/saver_loop.h"
#include "session/cover_lock.h"
#include "session/lock_handover.h"

namespace {

// Carries out the lock rule's decisions through the saver, the login session, the cover and the
// locker process, and leaves the lock's stage to the rule. A start frees the input the cover holds
// and then hands the cover the locker's pid; a failure takes both back until the retry timer calls
// the rule again. The reasons found on the way stay in problem_ and failure_, for stderr and for
// ScreenLock's state text.
constexpr const char* GRAB_HELD = "a keyboard or pointer grab held by another program keeps the locker out "
                                  "(the X server does not say which program)";

void SayCannotRun(const std::string& command, const std::string& problem)
{
    std::fprintf(stderr,
                 "tessmir: [System] LockCommand '%s' cannot be run: %s; a lock keeps the screen dark until "
                 "it can, or until loginctl unlock-session\n",
                 command.c_str(), problem.c_str());
}

const char* SleepGoesWords(SleepGoes why)
{
    switch (why) {
    case SleepGoes::LockerUp: return "the locker's window is up";
    case SleepGoes::LockerSaysLocked: return "the locker closed XSS_SLEEP_LOCK_FD, the cover on top";
    case SleepGoes::CoverOnTop: return "the wait for the locker ran out, the cover on top";
    case SleepGoes::Unlocked: break;
    }
    return "unlocked";
}

} // namespace

LockSteps::LockSteps(SaverControl& saver, LoginSession& login, std::string command, std::string display,
                     std::function<void(LockerEnd)> ended, std::function<void()> saysLocked, int retry, int sleepWait)
    : saver_(saver), login_(login), command_(std::move(command)), display_(std::move(display)),
      ended_(std::move(ended)), saysLocked_(std::move(saysLocked)), retry_(retry), sleepWait_(sleepWait)
{
    if (!command_.empty() && !(problem_ = WhyCannotRun(command_)).empty())
        SayCannotRun(command_, problem_); // when the setting is read
}

void LockSteps::SayOnce(const std::string& what)
{
    // The first call sets said_, so the retries of one lock stay silent until NewLock() clears it.
    if (std::exchange(said_, true))
        return;
    if (!problem_.empty())
        SayCannotRun(command_, problem_);
    else
        std::fprintf(stderr,
                     "tessmir: the locker '%s' cannot lock the screen: %s; the screen stays covered and black, "
                     "and it is tried again until it can, or until loginctl unlock-session\n",
                     command_.c_str(), what.c_str());
}

void LockSteps::Blank() { saver_.Blank(); }

void LockSteps::Light() { saver_.Activity(); }

bool LockSteps::StartLocker()
{
    // Checked at each start, so a retry finds a locker installed since the last one. Returning
    // here leaves the input with the cover.
    problem_ = WhyCannotRun(command_);
    if (!problem_.empty())
        return false;
    CoverReleaseInput(); // for the locker to take
    const bool started = locker_.Start(command_, display_, ended_, saysLocked_);
    // After a failed start the pid is -1, the same value RetryLater() gives for no locker.
    CoverLocker(locker_.Pid());
    if (started)
        HandOverLock(recordPath_, true, locker_.Pid());
    return started;
}

// How it ended is not ours to read: it is taken for killed, and started again.
bool LockSteps::Adopt(const LockRecord& record)
{
    if (record.locker <= 0 || !adopted_.Adopt(record.locker, record.started, [this] { ended_(LockerEnd::Killed); }))
        return false;
    CoverAdoptedLocker(record.locker);
    return true;
}

void LockSteps::StopLocker()
{
    // Either object may hold the running locker. Stopping a started one can block the loop for
    // about 10 x 50 ms before SIGKILL, and drops its callback, so ended_ does not hear of it.
    locker_.Stop();
    adopted_.Stop();
}

void LockSteps::CoverForLock(bool held)
{
    if (!held)
        failure_.clear();
    HoldCoverForLock(held);
}

void LockSteps::LockedHint(bool locked)
{
    login_.SetLockedHint(locked);
    HandOverLock(recordPath_, locked, LockerPid());
}

// Meanwhile the cover holds the input; the grab it cannot take says why the
// locker could not either.
void LockSteps::RetryLater(int ms)
{
    CoverLocker(-1);
    const bool grabFree = CoverTakeInput();
    // problem_ goes first: that locker was not started, so locker_ may still hold an earlier run's
    // words. A locker that wrote "no display" and exited with 1 gives "no display (exit status
    // 1)"; a silent one gives "it ended with exit status 1".
    if (!problem_.empty())
        failure_ = problem_;
    else if (!grabFree)
        failure_ = GRAB_HELD;
    else if (!locker_.LastWords().empty())
        failure_ = locker_.LastWords() + " (" + locker_.HowEnded() + ")";
    else
        failure_ = "it ended with " + (locker_.HowEnded().empty() ? std::string("no word") : locker_.HowEnded());
    SayOnce(failure_);
    saverloop::SetTimer(retry_, ms);
}

void LockSteps::SleepWait(int ms) { saverloop::SetTimer(sleepWait_, ms); }

// Without the leading :: the member would call itself without end.
bool LockSteps::CoverOnTop() { return ::CoverOnTop(); }

// Said, as the one record of how a sleep met the lock.
void LockSteps::LetSleep(SleepGoes why)
{
    // Disarmed first, so the wait cannot run out later for a sleep already let go.
    saverloop::SetTimer(sleepWait_, -1);
    login_.DelaySleep(false);
    std::fprintf(stderr, "tessmir: the coming sleep goes on: %s\n", SleepGoesWords(why));
}
