// The real wall-clock alarm: a timerfd on CLOCK_REALTIME, set for an absolute
// time with TFD_TIMER_CANCEL_ON_SET and a period of one second, read by FLTK's
// loop when it becomes readable. It wakes the thread exactly when it rings;
// every ring is answered by a new RingAt or a Stop.
#include "wall_clock_alarm.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include <FL/Fl.H>

#include "platform/wall_seconds.h"

namespace {

class TimerfdAlarm : public WallClockAlarm {
public:
    int64_t Now() override { return WallClockNow(); }

    void RingAt(int64_t when, Handler handler) override
    {
        handler_ = handler;
        Fl::remove_timeout(Expired, this);
        // Armed to ring again every second: a clock that ticks each second
        // needs no system call to set it again.
        if (when == next_)
            return;
        next_ = NOT_ARMED;
        itimerspec ring{};
        ring.it_value = {static_cast<time_t>(when / NANOS_PER_SECOND), static_cast<long>(when % NANOS_PER_SECOND)};
        ring.it_interval = {1, 0};
        if (Open() && timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &ring, nullptr) == 0)
            next_ = when;
        else
            // No timerfd (no descriptor left, a time it refuses): FLTK's own
            // timeout, so the clock still turns, if not on the second.
            Fl::add_timeout(static_cast<double>(when - Now()) / NANOS_PER_SECOND, Expired, this);
    }

    void Stop() override
    {
        Fl::remove_timeout(Expired, this);
        next_ = NOT_ARMED;
        const itimerspec off{};
        if (fd_ >= 0)
            timerfd_settime(fd_, 0, &off, nullptr);
    }

private:
    bool Open()
    {
        if (fd_ < 0) {
            fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
            if (fd_ >= 0)
                Fl::add_fd(fd_, FL_READ, Readable, this);
        }
        return fd_ >= 0;
    }

    static void Readable(int fd, void* data)
    {
        auto* self = static_cast<TimerfdAlarm*>(data);
        uint64_t expirations = 0;
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations) {
            // The read moved the timer on by as many seconds as it rang.
            self->next_ += static_cast<int64_t>(expirations) * NANOS_PER_SECOND;
            self->handler_(false);
        } else if (errno == ECANCELED) {
            // A cancelled timer that had rung is not moved on: set it anew.
            self->next_ = NOT_ARMED;
            self->handler_(true);
        }
    }

    static void Expired(void* data)
    {
        auto* self = static_cast<TimerfdAlarm*>(data);
        self->handler_(false);
    }

    static constexpr int64_t NOT_ARMED = INT64_MIN;
    int fd_ = -1;
    int64_t next_ = NOT_ARMED; // when the armed timerfd rings next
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
