// Window timers; see timers.h. A timer re-arms itself from its own expiry
// (Fl::repeat_timeout), so the ticks do not drift by the time taken to handle
// them. Stopping a timer also drops its WM_TIMER still waiting in the queue.
#include "timers.h"

#include <algorithm>
#include <list>

#include <FL/Fl.H>

#include "message_loop.h"

namespace {

struct Timer {
    HWND hwnd;
    USHORT id;
    double seconds;
};

std::list<Timer> timers; // a list, so the addresses FLTK holds stay valid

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

void Remove(std::list<Timer>::iterator timer)
{
    Fl::remove_timeout(Expired, &*timer);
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
        timer = timers.insert(timers.end(), Timer{hwnd, id, 0});
    else
        Fl::remove_timeout(Expired, &*timer);
    // A period of 0 would fire on every pass of the loop; 1 ms is the shortest.
    timer->seconds = std::max<USHORT>(milliseconds, 1) / 1000.0;
    Fl::add_timeout(timer->seconds, Expired, &*timer);
    return id;
}

bool StopWindowTimer(HWND hwnd, USHORT id)
{
    const auto timer = Find(hwnd, id);
    if (timer == timers.end())
        return false;
    Remove(timer);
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
}
