// The thread of the holds; see hold_thread.h.
#include "hold_thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>

#include "session/dbus_session_bus.h"
#include "platform/system_settings.h"
#include "session/desktop_session.h"
#include "session/display_power.h"
#include "session/screen_dark_signal.h"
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

void HoldThread::Start(PFNHOOK hook, saverhost::PFNSAVERSTATE reader)
{
    if (thread_.joinable() || (wakeFd_ = eventfd(0, EFD_CLOEXEC)) < 0)
        return;
    stopping_ = false;
    // Connected here, before the hook is reported set: Xlib ends the process
    // when the server goes while a connection is being made, before a
    // handler of the connection's own can be given to it; here that can only
    // happen while the hook is being set, as for the listener's connection.
    const bool fullscreenHolds = SystemSettingInt("FullscreenHolds", 1) != 0;
    auto watch = std::make_unique<XHoldWatch>();
    watch->Open(fullscreenHolds);
    // Held on the watch's connection, the server's saver comes back when it
    // closes, however the process ends.
    std::shared_ptr<DisplayPower> power;
    if (watch->Connection()) {
        power = MakeXDisplayPower(watch->Connection());
        power->HoldServerSaver(true);
    }
    thread_ = std::thread(
        [=, this, watch = std::move(watch)] {
            Run(hook, reader, *watch, fullscreenHolds);
            if (power && !watch->Lost())
                power->HoldServerSaver(false);
        });
}

void HoldThread::Stop()
{
    if (!thread_.joinable())
        return;
    stopping_ = true;
    uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
    else
        thread_.join();
    close(wakeFd_);
    wakeFd_ = -1;
}

void HoldThread::Run(PFNHOOK hook, saverhost::PFNSAVERSTATE reader, XHoldWatch& watch, bool fullscreenHolds)
{
    std::unique_ptr<SaverControl> saver = MakeHookSaverControl(hook, reader);
    DBusSessionBus bus;
    bus.Open();
    ScreenSaverService service(bus, *saver);
    // The holds belong to the display: they end with its connection.
    while (!stopping_ && !watch.Lost()) {
        pollfd fds[5] = {{wakeFd_, POLLIN, 0},
                         {bus.Fd(), POLLIN, 0},
                         {watch.RecordFd(), POLLIN, 0},
                         {watch.EventFd(), POLLIN, 0},
                         {ScreenDarkChangedFd(), POLLIN, 0}};
        // Asleep until something happens, but for the keys that keep a hold.
        const int timeout = watch.Queued() ? 0 : service.Feeding() ? tickMs : -1;
        if (poll(fds, 5, timeout) < 0)
            continue; // EINTR
        const int64_t now = SteadySeconds();
        if (fds[4].revents)
            TakeScreenDarkChanged();
        if (fds[1].revents)
            for (const BusCall& call : bus.Receive())
                service.Handle(call, now);
        if (fds[2].revents)
            watch.ReceiveRecorded();
        if (fds[3].revents || watch.Queued())
            watch.ReceiveEvents();
        if (watch.TakeReset())
            service.ServerReset();
        if (watch.TakeActivate())
            service.ServerActivate();
        // Full-screen windows count only while the screen is lit.
        service.Tick(watch.Holds(fullscreenHolds && !saver->State().blanked), now);
    }
}

void AttachHolds()
{
    static HoldThread holds;
    saverhost::AttachHookCompanion(&holds);
}
