// SPDX-License-Identifier: MIT
// A timerfd on the wall clock (CLOCK_REALTIME) that rings at an absolute time
// and then every second, for the window timers of whole seconds and the
// sleeps of the sampler. A ring at the next second needs no system call to
// set it; it also rings when the clock is set (TFD_TIMER_CANCEL_ON_SET), since
// that moves the time it was set for.
#pragma once

#include <cstdint>

class SecondTimer {
public:
    // A non-blocking one for an event loop; the descriptor is made on first use.
    explicit SecondTimer(bool nonBlocking) : nonBlocking_(nonBlocking) {}
    ~SecondTimer();
    SecondTimer(const SecondTimer&) = delete;
    SecondTimer& operator=(const SecondTimer&) = delete;

    // -1 when no descriptor could be made.
    int Fd();
    // Rings at when, then every second; false when there is no timer to set
    // (no descriptor, a time it refuses), and the caller must wait otherwise.
    bool RingAt(int64_t when);
    void Stop();

    // Not yet: nothing to read (EAGAIN) or a signal came first (EINTR).
    enum class Ring { Rang, ClockSet, NotYet, Failed };
    // One read of the descriptor: what woke it, if anything.
    Ring Read();

private:
    static constexpr int64_t NOT_ARMED = INT64_MIN;
    bool nonBlocking_;
    int fd_ = -1;
    int64_t next_ = NOT_ARMED; // when the armed timer rings next
};
