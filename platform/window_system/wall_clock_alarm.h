// SPDX-License-Identifier: MIT
// One alarm on the wall clock, for the window timers whose period is whole
// seconds. It rings when the wall clock reaches the time it was set for, and
// also when the clock is set (an NTP step, a resume from suspend), since that
// moves the time it was set for. The real one is a timerfd that FLTK's loop
// watches; tests install a recording one.
#pragma once

#include <cstdint>

class WallClockAlarm {
public:
    using Handler = void (*)(bool clockWasSet);
    virtual ~WallClockAlarm() = default;
    // Now on the wall clock, nanoseconds since the epoch.
    virtual int64_t Now() = 0;
    // Rings at when (never earlier), or sooner with clockWasSet; replaces any
    // earlier setting. The handler answers every ring with RingAt or Stop:
    // the real alarm would ring again a second later.
    virtual void RingAt(int64_t when, Handler handler) = 0;
    virtual void Stop() = 0;
};

// Installs the alarm the timers use (nullptr: the real one); returns the previous one.
WallClockAlarm* SetWallClockAlarm(WallClockAlarm* alarm);
WallClockAlarm& CurrentWallClockAlarm();
