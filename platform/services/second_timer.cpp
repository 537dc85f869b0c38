// SPDX-License-Identifier: MIT
// A repeating wall-clock timerfd; see second_timer.h.
#include "platform/second_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include "platform/wall_seconds.h"

SecondTimer::~SecondTimer()
{
    if (fd_ >= 0)
        close(fd_);
}

int SecondTimer::Fd()
{
    if (fd_ < 0)
        fd_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | (nonBlocking_ ? TFD_NONBLOCK : 0));
    return fd_;
}

bool SecondTimer::RingAt(int64_t when)
{
    if (when == next_)
        return true;
    next_ = NOT_ARMED;
    itimerspec ring{};
    ring.it_value = {static_cast<time_t>(when / NANOS_PER_SECOND), static_cast<long>(when % NANOS_PER_SECOND)};
    ring.it_interval = {1, 0};
    if (Fd() < 0 || timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &ring, nullptr) != 0)
        return false;
    next_ = when;
    return true;
}

void SecondTimer::Stop()
{
    next_ = NOT_ARMED;
    const itimerspec off{};
    if (fd_ >= 0)
        timerfd_settime(fd_, 0, &off, nullptr);
}

SecondTimer::Ring SecondTimer::Read()
{
    uint64_t expirations = 0;
    if (read(fd_, &expirations, sizeof expirations) == sizeof expirations) {
        // The read moved the timer on by as many seconds as it rang.
        next_ += static_cast<int64_t>(expirations) * NANOS_PER_SECOND;
        return Ring::Rang;
    }
    if (errno == EINTR || errno == EAGAIN)
        return Ring::NotYet;
    // A cancelled timer that had rung is not moved on: it must be set anew.
    next_ = NOT_ARMED;
    return errno == ECANCELED ? Ring::ClockSet : Ring::Failed;
}
