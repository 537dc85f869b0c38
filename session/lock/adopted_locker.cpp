// SPDX-License-Identifier: MIT
// A locker left by a copy that ended; see adopted_locker.h.
#include "session/adopted_locker.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>

#include "platform/saver_loop.h"
#include "session/lock_record.h"

namespace {

// As a child locker: half a second to end on SIGTERM.
constexpr int STOP_WAIT_MS = 500;

int SendSignal(int pidfd, int signal)
{
    return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

bool EndsWithin(int pidfd, int ms)
{
    pollfd entry{pidfd, POLLIN, 0};
    return poll(&entry, 1, ms) == 1;
}

} // namespace

AdoptedLocker::~AdoptedLocker() { Forget(); }

bool AdoptedLocker::Adopt(pid_t pid, unsigned long long started, std::function<void()> ended)
{
    Stop();
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return false;
    // Asked after the pidfd is held: the process it names is the one that started then.
    if (started == 0 || ProcessStartTime(pid) != started || EndsWithin(pidfd, 0)) {
        close(pidfd);
        return false;
    }
    pid_ = pid;
    pidfd_ = pidfd;
    ended_ = std::move(ended);
    watch_ = saverloop::Watch(pidfd_, POLLIN, [this](short) { Ended(); });
    return true;
}

void AdoptedLocker::Ended()
{
    std::function<void()> ended = std::move(ended_);
    Forget();
    if (ended)
        ended();
}

void AdoptedLocker::Stop()
{
    if (pidfd_ >= 0 && SendSignal(pidfd_, SIGTERM) == 0 && !EndsWithin(pidfd_, STOP_WAIT_MS))
        SendSignal(pidfd_, SIGKILL); // one that ignores SIGTERM
    Forget();
}

void AdoptedLocker::Forget()
{
    if (watch_)
        saverloop::Unwatch(watch_);
    if (pidfd_ >= 0)
        close(pidfd_);
    watch_ = 0;
    pidfd_ = -1;
    pid_ = -1;
    ended_ = nullptr;
}
