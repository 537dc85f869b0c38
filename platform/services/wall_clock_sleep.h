// SPDX-License-Identifier: MIT
// Sleeps of whole seconds that end just before a second turns over on the
// wall clock, so that the sampler's figure is fresh at the tick that paints it
// and the machine wakes once a second for both.
#pragma once

#include <cstdint>

// The clocks a sleep reads and the wait itself. The real one is a timerfd of
// the calling thread; tests install a scripted one.
class WallSleeper {
public:
    virtual ~WallSleeper() = default;
    virtual int64_t WallNow() = 0;
    virtual int64_t MonotonicNow() = 0;
    // Waits until the wall clock reads deadline; false when the clock was set
    // (a step, a resume) before then, which moves the deadline.
    virtual bool SleepUntil(int64_t deadline) = 0;
};

// The calling thread's own.
WallSleeper& ThreadWallSleeper();

// Sleeps about duration nanoseconds (at least a second), ending
// WALL_SECOND_LEAD before a whole second (AlignedWakeUp). Taken again right
// after it ends, it lasts exactly duration. When the wall clock is set
// meanwhile, the rest of the sleep is moved to the new grid and the whole
// still lasts about duration.
void SleepToWallSecond(int64_t duration, WallSleeper& sleeper = ThreadWallSleeper());

// A bean count (about 4 ms) publishes its figure before the tick's paint.
constexpr int64_t WALL_SECOND_LEAD = 5000000;
