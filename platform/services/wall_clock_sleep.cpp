// SPDX-License-Identifier: MIT
// Whole-second sleeps on the wall clock; see wall_clock_sleep.h. A timerfd on
// CLOCK_REALTIME with an absolute time wakes at that time as the wall clock
// reads it, and with TFD_TIMER_CANCEL_ON_SET it also wakes when the clock is
// set, so a clock stepped back an hour cannot hold the sleep for an hour.
#include "wall_clock_sleep.h"

#include <time.h>

#include <cerrno>

#include "platform/second_timer.h"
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

// One per sleeping thread, kept for its life: a thread that sleeps to each
// second in turn makes one system call a sleep.
class TimerfdSleeper : public WallSleeper {
public:
    int64_t WallNow() override { return WallClockNow(); }
    int64_t MonotonicNow() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<int64_t>(now.tv_sec) * NANOS_PER_SECOND + now.tv_nsec;
    }

    bool SleepUntil(int64_t deadline) override
    {
        if (!timer_.RingAt(deadline)) {
            SleepFor(deadline - WallClockNow());
            return true;
        }
        for (;;) {
            switch (timer_.Read()) {
            case SecondTimer::Ring::NotYet: continue;
            case SecondTimer::Ring::ClockSet: return false;
            default: return true;
            }
        }
    }

private:
    SecondTimer timer_{false};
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
