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

// One per sleeping thread, kept for its life. Armed to ring every second, so a
// thread that sleeps to each second in turn makes one system call a sleep.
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
        if (deadline != next_ && !Arm(deadline)) {
            SleepFor(deadline - WallClockNow());
            return true;
        }
        uint64_t expirations = 0;
        for (;;) {
            if (read(fd_, &expirations, sizeof expirations) == sizeof expirations) {
                // The read moved the timer on by as many seconds as it rang.
                next_ += static_cast<int64_t>(expirations) * NANOS_PER_SECOND;
                return true;
            }
            if (errno == ECANCELED) {
                // A cancelled timer that had rung is not moved on.
                next_ = NOT_ARMED;
                return false;
            }
            if (errno != EINTR) {
                next_ = NOT_ARMED;
                return true;
            }
        }
    }

private:
    bool Arm(int64_t deadline)
    {
        itimerspec when{};
        when.it_value = ToTimespec(deadline);
        when.it_interval = {1, 0};
        next_ = NOT_ARMED;
        if (fd_ < 0 || timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0)
            return false;
        next_ = deadline;
        return true;
    }

    static constexpr int64_t NOT_ARMED = INT64_MIN;
    int fd_;
    int64_t next_ = NOT_ARMED; // when the armed timerfd rings next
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
