// Whole-second sleeps on the wall clock; see wall_clock_sleep.h. A timerfd on
// CLOCK_REALTIME with an absolute time wakes at that time as the wall clock
// reads it, and with TFD_TIMER_CANCEL_ON_SET it also wakes when the clock is
// set, so a clock stepped back an hour cannot hold the sleep for an hour.
#include "wall_clock_sleep.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/wall_seconds.h"

namespace {

timespec ToTimespec(int64_t t) { return {static_cast<time_t>(t / NANOS_PER_SECOND), static_cast<long>(t % NANOS_PER_SECOND)}; }

// Without a timerfd (no descriptor left) the sleep is a plain one of the same
// length: aligned when it starts, a step may shift it once.
void SleepFor(int64_t length)
{
    timespec left = ToTimespec(length > 0 ? length : 0);
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// One per sleeping thread, kept for its life: two system calls a sleep.
class TimerfdSleeper : public WallSleeper {
public:
    TimerfdSleeper() : fd_(timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC)) {}
    ~TimerfdSleeper() override
    {
        if (fd_ >= 0)
            close(fd_);
    }
    TimerfdSleeper(const TimerfdSleeper&) = delete;
    TimerfdSleeper& operator=(const TimerfdSleeper&) = delete;

    int64_t WallNow() override { return WallClockNow(); }
    int64_t MonotonicNow() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * NANOS_PER_SECOND + now.tv_nsec;
    }

    bool SleepUntil(int64_t deadline) override
    {
        itimerspec when{};
        when.it_value = ToTimespec(deadline);
        if (fd_ < 0 || timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0) {
            SleepFor(deadline - WallClockNow());
            return true;
        }
        uint64_t expirations = 0;
        for (;;) {
            if (read(fd_, &expirations, sizeof expirations) == sizeof expirations)
                return true;
            if (errno == ECANCELED)
                return false;
            if (errno != EINTR)
                return true;
        }
    }

private:
    int fd_;
};

}

WallSleeper& ThreadWallSleeper()
{
    thread_local TimerfdSleeper sleeper;
    return sleeper;
}

void SleepToWallSecond(int64_t duration, WallSleeper& sleeper)
{
    int64_t now = sleeper.WallNow();
    int64_t deadline = AlignedWakeUp(now, duration, WALL_SECOND_LEAD);
    const int64_t end = sleeper.MonotonicNow() + (deadline - now);
    while (!sleeper.SleepUntil(deadline)) {
        const int64_t left = end - sleeper.MonotonicNow();
        if (left <= 0)
            return;
        now = sleeper.WallNow();
        deadline = left < NANOS_PER_SECOND ? now + left : AlignedWakeUp(now, left, WALL_SECOND_LEAD);
    }
}
