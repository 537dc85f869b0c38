// SPDX-License-Identifier: MIT
// The real wall-clock alarm: a repeating timerfd (second_timer.h) read by
// FLTK's loop when it becomes readable. It wakes the thread exactly when it
// rings; every ring is answered by a new RingAt or a Stop.
#include "wall_clock_alarm.h"

#include <FL/Fl.H>

#include "platform/second_timer.h"
#include "platform/wall_seconds.h"

namespace {

class TimerfdAlarm : public WallClockAlarm {
public:
    int64_t Now() override { return WallClockNow(); }

    void RingAt(int64_t when, Handler handler) override
    {
        handler_ = handler;
        Fl::remove_timeout(Expired, this);
        if (!Watched() || !timer_.RingAt(when))
            // No timerfd (no descriptor left, a time it refuses): FLTK's own
            // timeout, so the clock still turns, if not on the second.
            Fl::add_timeout(static_cast<double>(when - Now()) / NANOS_PER_SECOND, Expired, this);
    }

    void Stop() override
    {
        Fl::remove_timeout(Expired, this);
        timer_.Stop();
    }

private:
    bool Watched()
    {
        if (!watched_ && timer_.Fd() >= 0) {
            Fl::add_fd(timer_.Fd(), FL_READ, Readable, this);
            watched_ = true;
        }
        return watched_;
    }

    static void Readable(int, void* data)
    {
        auto* self = static_cast<TimerfdAlarm*>(data);
        switch (self->timer_.Read()) {
        case SecondTimer::Ring::Rang: self->handler_(false); break;
        case SecondTimer::Ring::ClockSet: self->handler_(true); break;
        default: break;
        }
    }

    static void Expired(void* data)
    {
        auto* self = static_cast<TimerfdAlarm*>(data);
        self->handler_(false);
    }

    SecondTimer timer_{true};
    bool watched_ = false;
    Handler handler_ = nullptr;
};

TimerfdAlarm timerfdAlarm;
WallClockAlarm* current = &timerfdAlarm;

}

WallClockAlarm* SetWallClockAlarm(WallClockAlarm* alarm)
{
    WallClockAlarm* previous = current;
    current = alarm ? alarm : &timerfdAlarm;
    return previous;
}

WallClockAlarm& CurrentWallClockAlarm() { return *current; }
