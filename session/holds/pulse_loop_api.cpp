// SPDX-License-Identifier: MIT
// libpulse's main loop interface on the library's loop; see pulse_loop_api.h.
// Each event is freed the moment libpulse frees it: the loop calls copies of
// its handlers, found by id, so a handler whose event went is never called,
// and one that frees its own event touches nothing of it afterwards.
#include "pulse_loop_api.h"

#include <poll.h>
#include <sys/time.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/saver_loop.h"

struct pa_io_event {
    int fd;
    int watch;
    pa_io_event_cb_t cb;
    void* userdata;
    pa_io_event_destroy_cb_t destroy;
};

struct pa_time_event {
    int timer;
    pa_time_event_cb_t cb;
    void* userdata;
    pa_time_event_destroy_cb_t destroy;
    timeval when;
};

struct pa_defer_event {
    int timer;
    bool enabled;
    pa_defer_event_cb_t cb;
    void* userdata;
    pa_defer_event_destroy_cb_t destroy;
    std::shared_ptr<bool> alive;
};

namespace {

pa_mainloop_api api{};

short PollEvents(pa_io_event_flags_t events)
{
    return static_cast<short>(((events & PA_IO_EVENT_INPUT) ? POLLIN : 0) |
                              ((events & PA_IO_EVENT_OUTPUT) ? POLLOUT : 0));
}

pa_io_event_flags_t PulseEvents(short revents)
{
    return static_cast<pa_io_event_flags_t>(
        ((revents & POLLIN) ? PA_IO_EVENT_INPUT : 0) | ((revents & POLLOUT) ? PA_IO_EVENT_OUTPUT : 0) |
        ((revents & POLLHUP) ? PA_IO_EVENT_HANGUP : 0) | ((revents & (POLLERR | POLLNVAL)) ? PA_IO_EVENT_ERROR : 0));
}

void IoEnable(pa_io_event* e, pa_io_event_flags_t events)
{
    saverloop::Unwatch(e->watch);
    e->watch = 0;
    if (events == PA_IO_EVENT_NULL)
        return;
    e->watch = saverloop::Watch(e->fd, PollEvents(events),
                                [e](short revents) { e->cb(&api, e, e->fd, PulseEvents(revents), e->userdata); });
}

pa_io_event* IoNew(pa_mainloop_api*, int fd, pa_io_event_flags_t events, pa_io_event_cb_t cb, void* userdata)
{
    auto* e = new pa_io_event{fd, 0, cb, userdata, nullptr};
    IoEnable(e, events);
    return e;
}

void IoFree(pa_io_event* e)
{
    saverloop::Unwatch(e->watch);
    if (e->destroy)
        e->destroy(&api, e, e->userdata);
    delete e;
}

void IoSetDestroy(pa_io_event* e, pa_io_event_destroy_cb_t cb) { e->destroy = cb; }

// libpulse states a foreign loop's times on the wall clock.
int MsUntil(const timeval& when)
{
    timeval now{};
    gettimeofday(&now, nullptr);
    const long long ms = (when.tv_sec - now.tv_sec) * 1000LL + (when.tv_usec - now.tv_usec + 999) / 1000;
    return static_cast<int>(std::clamp<long long>(ms, 0, INT_MAX));
}

void TimeRestart(pa_time_event* e, const timeval* tv)
{
    if (tv)
        e->when = *tv;
    saverloop::SetTimer(e->timer, tv ? MsUntil(*tv) : -1);
}

pa_time_event* TimeNew(pa_mainloop_api*, const timeval* tv, pa_time_event_cb_t cb, void* userdata)
{
    auto* e = new pa_time_event{0, cb, userdata, nullptr, {}};
    e->timer = saverloop::AddTimer([e] { e->cb(&api, e, &e->when, e->userdata); });
    TimeRestart(e, tv);
    return e;
}

void TimeFree(pa_time_event* e)
{
    saverloop::RemoveTimer(e->timer);
    if (e->destroy)
        e->destroy(&api, e, e->userdata);
    delete e;
}

void TimeSetDestroy(pa_time_event* e, pa_time_event_destroy_cb_t cb) { e->destroy = cb; }

// An enabled deferred call runs on every turn of the loop until disabled.
void DeferEnable(pa_defer_event* e, int enabled)
{
    e->enabled = enabled != 0;
    saverloop::SetTimer(e->timer, e->enabled ? 0 : -1);
}

pa_defer_event* DeferNew(pa_mainloop_api*, pa_defer_event_cb_t cb, void* userdata)
{
    auto* e = new pa_defer_event{0, false, cb, userdata, nullptr, std::make_shared<bool>(true)};
    e->timer = saverloop::AddTimer([e, alive = e->alive] {
        e->cb(&api, e, e->userdata);
        if (*alive && e->enabled)
            saverloop::SetTimer(e->timer, 0);
    });
    DeferEnable(e, 1);
    return e;
}

void DeferFree(pa_defer_event* e)
{
    saverloop::RemoveTimer(e->timer);
    *e->alive = false;
    if (e->destroy)
        e->destroy(&api, e, e->userdata);
    delete e;
}

void DeferSetDestroy(pa_defer_event* e, pa_defer_event_destroy_cb_t cb) { e->destroy = cb; }

void Quit(pa_mainloop_api*, int) {} // the loop is the library's: it never ends for libpulse

} // namespace

pa_mainloop_api* PulseLoopApi()
{
    api = pa_mainloop_api{nullptr,  IoNew,          IoEnable, IoFree,      IoSetDestroy, TimeNew,         TimeRestart,
                          TimeFree, TimeSetDestroy, DeferNew, DeferEnable, DeferFree,    DeferSetDestroy, Quit};
    return &api;
}
