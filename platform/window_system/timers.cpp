// SPDX-License-Identifier: MIT
// Window timers; see timers.h. A timer whose period is whole seconds ticks on
// the wall clock's grid: at the turn of a second, like every other clock on
// the desktop, on one wall-clock alarm shared by all such timers. Any other
// timer re-arms itself from its own expiry (Fl::repeat_timeout), so its ticks
// do not drift by the time taken to handle them. Stopping a timer also drops
// its WM_TIMER still waiting in the queue.
#include "timers.h"

#include <algorithm>
#include <cstdint>
#include <list>

#include <FL/Fl.H>

#include "message_pump.h"
#include "platform/wall_seconds.h"
#include "time_zone_watch.h"
#include "wall_clock_alarm.h"

namespace {

struct Timer {
    HWND hwnd;
    USHORT id;
    double seconds;
    bool onWallClock;
    int64_t due; // wall clock, nanoseconds; only onWallClock
};

std::list<Timer> timers; // a list, so the addresses FLTK holds stay valid

int64_t Period(const Timer& timer) { return static_cast<int64_t>(timer.seconds) * NANOS_PER_SECOND; }

// At the turn of a second: the next one, for a period of n seconds n - 1 later.
int64_t FirstDue(const Timer& timer, int64_t now) { return FirstWholeSecondAfter(now) + Period(timer) - NANOS_PER_SECOND; }

void AlarmRang(bool clockWasSet);

void SetAlarm()
{
    int64_t next = INT64_MAX;
    for (const Timer& timer : timers)
        if (timer.onWallClock)
            next = std::min(next, timer.due);
    if (next == INT64_MAX)
        CurrentWallClockAlarm().Stop();
    else
        CurrentWallClockAlarm().RingAt(next, AlarmRang);
}

// A timer that rang late by a period or more goes on from the grid: one tick,
// not a burst. After the clock was set every timer starts again from the new
// time, so the next tick shows it at the turn of the next second.
void AlarmRang(bool clockWasSet)
{
    // A new TZ or /etc/localtime shows at the paint this tick brings.
    FollowTimeZone();
    const int64_t now = CurrentWallClockAlarm().Now();
    for (Timer& timer : timers) {
        if (!timer.onWallClock)
            continue;
        if (clockWasSet) {
            timer.due = FirstDue(timer, now);
        } else if (timer.due <= now) {
            PostWindowMessage(timer.hwnd, WM_TIMER, timer.id, 0);
            timer.due += Period(timer);
            if (timer.due <= now)
                timer.due = FirstDue(timer, now);
        }
    }
    SetAlarm();
}

void Expired(void* data)
{
    const Timer& timer = *static_cast<Timer*>(data);
    Fl::repeat_timeout(timer.seconds, Expired, data);
    PostWindowMessage(timer.hwnd, WM_TIMER, timer.id, 0);
}

std::list<Timer>::iterator Find(HWND hwnd, USHORT id)
{
    return std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

// Leaves the timer out of both clocks; the caller sets the alarm again.
void Unschedule(Timer& timer)
{
    Fl::remove_timeout(Expired, &timer);
    timer.onWallClock = false;
}

void Remove(std::list<Timer>::iterator timer)
{
    Unschedule(*timer);
    RemoveQueuedTimer(timer->hwnd, timer->id);
    timers.erase(timer);
}

}

USHORT StartWindowTimer(HWND hwnd, USHORT id, USHORT milliseconds)
{
    if (id == 0)
        return 0;
    auto timer = Find(hwnd, id);
    if (timer == timers.end())
        timer = timers.insert(timers.end(), Timer{hwnd, id, 0, false, 0});
    else
        Unschedule(*timer);
    // A period of 0 would fire on every pass of the loop; 1 ms is the shortest.
    timer->seconds = std::max<USHORT>(milliseconds, 1) / 1000.0;
    if (milliseconds % 1000 == 0 && milliseconds > 0) {
        timer->onWallClock = true;
        timer->due = FirstDue(*timer, CurrentWallClockAlarm().Now());
    } else {
        Fl::add_timeout(timer->seconds, Expired, &*timer);
    }
    SetAlarm();
    return id;
}

bool StopWindowTimer(HWND hwnd, USHORT id)
{
    const auto timer = Find(hwnd, id);
    if (timer == timers.end())
        return false;
    Remove(timer);
    SetAlarm();
    return true;
}

void StopWindowTimers(HWND hwnd)
{
    for (auto it = timers.begin(); it != timers.end();) {
        const auto next = std::next(it);
        if (it->hwnd == hwnd)
            Remove(it);
        it = next;
    }
    SetAlarm();
}
