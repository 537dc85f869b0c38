/*
 * Runs the session's screen saver holds on a thread of their own, from Start to Stop. Run sleeps
 * in one poll() on the wake-up descriptor, the session bus and the X connection, passes what
 * arrived to the service, then ticks it with the X side's holds. Stop sets stopping_ before it
 * writes to the eventfd, so the woken loop sees it and ends.
 */
#include "hold_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>

#include "dbus_session_bus.h"
#include "platform/system_settings.h"
#include "screensaver_service.h"
#include "x_hold_watch.h"

namespace {

constexpr int tickMs = 1000;

int64_t SteadySeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void HoldThread::Start(PFNHOOK hook, saverhost::PFNSAVERSTATE reader, unsigned long ownBase)
{
    if (thread_.joinable() || (wakeFd_ = eventfd(0, EFD_CLOEXEC)) < 0)
        return;
    stopping_ = false;
    thread_ = std::thread([=, this] { Run(hook, reader, ownBase); });
}

void HoldThread::Stop()
{
    if (!thread_.joinable())
        return;
    stopping_ = true;
    uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    // A thread that joins itself would deadlock, so a Stop called from inside Run detaches
    // instead.
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
    close(wakeFd_);
    wakeFd_ = -1;
}

void HoldThread::Run(PFNHOOK hook, saverhost::PFNSAVERSTATE reader, unsigned long ownBase)
{
    const bool fullscreenHolds = SystemSettingInt("FullscreenHolds", 1) != 0;
    std::unique_ptr<SaverControl> saver = MakeHookSaverControl(hook, reader);
    DBusSessionBus bus;
    bus.Open();
    XHoldWatch watch(ownBase);
    watch.Open();
    // Declared last, so destroyed first, while the bus and saver it was given still exist.
    ScreenSaverService service(bus, *saver);
    // The holds belong to the display: they end with its connection.
    while (!stopping_ && !watch.Lost()) {
        pollfd fds[3] = {{wakeFd_, POLLIN, 0}, {bus.Fd(), POLLIN, 0}, {watch.Fd(), POLLIN, 0}};
        // An idle wait ends after 1000 ms, so Tick still runs about once a second.
        const int ready = poll(fds, 3, tickMs);
        if (ready < 0)
            continue; // EINTR
        const int64_t now = SteadySeconds();
        if (fds[1].revents)
            for (const BusCall& call : bus.Receive())
                service.Handle(call, now);
        if (fds[2].revents & POLLIN)
            watch.Receive();
        if (watch.TakeReset())
            service.ServerReset();
        if (watch.TakeActivate())
            service.ServerActivate();
        // Full-screen windows are asked for only while the screen is lit.
        service.Tick(watch.Holds(fullscreenHolds && !saver->State().blanked), now);
    }
}
