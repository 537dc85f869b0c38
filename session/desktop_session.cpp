// SPDX-License-Identifier: MIT
// The desktop session, on the library's event loop (platform/saver_loop.h),
// started with the hook and only in the process that holds the display's
// hook: every piece is made and connected in Start. The display back end is
// chosen there, once (session/display_backend.h), and handed to the cover,
// the lock, the warning and the power. The session holds the X server's own
// saver and DPMS timers off (the saver blanks and powers the monitors down
// itself), serves org.freedesktop.ScreenSaver on the session bus, watches
// the X server for other clients' suspends, resets, activations and
// full-screen windows, asks logind for idle inhibitors and tells it the
// session's idle hint, and keeps the countdown standing while anything holds
// (screensaver_service.h); where the profile asks, sound streams hold too
// (audio_holds.h) and the delays follow the power source (power_follow.h).
// The holds are looked at when the bus, the recorded requests, a window
// change or the cover's coming and going says something happened; only
// while a hold keeps a lit screen lit does a timer also tick once a second.
// logind is asked as the countdown runs out (inhibitor_looks.h).
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "audio_holds.h"
#include "inhibitor_looks.h"
#include "neighbour_savers.h"
#include "platform/saver_host.h"
#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "power_follow.h"
#include "screen_lock.h"
#include "screensaver_service.h"
#include "session/corner_dwell.h"
#include "session/dbus_session_bus.h"
#include "session/desktop_session.h"
#include "session/display_backend.h"
#include "session/logind_session.h"
#include "session/screen_dark.h"
#include "session/screen_warning.h"
#include "x_hold_watch.h"

namespace {

constexpr int TICK_MS = 1000;

void LoginNewsCame();

struct Session {
    bool fullscreen = true;
    std::unique_ptr<SaverControl> saver;
    DBusSessionBus bus;
    std::unique_ptr<ScreenSaverService> service;
    XHoldWatch watch;
    std::unique_ptr<DisplayPower> power;
    LogindSession login{LoginNewsCame};
    std::unique_ptr<ScreenLock> lock;
    std::unique_ptr<ScreenWarning> warning;
    NeighbourSavers neighbours{stderr};
    std::vector<Hold> loginHolds; // as last looked for
    bool idleHint = false;        // as last told
    int look = 0;                 // the timer of the looks for idle inhibitors
    int64_t loginAskedMs = -LOOK_AGAIN_MS; // when logind was last asked
    int client = 0;
    int recordWatch = 0;
    int tick = 0;
    bool windowNews = false;
};

// The loop's own; nullptr while the hook is not set here. Never destroyed:
// a program that exits with the hook set would have its exit tear the
// session down on its own thread while the loop still looks at it.
std::unique_ptr<Session>& session = *new std::unique_ptr<Session>;

int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SteadySeconds() { return SteadyMs() / 1000; }

// The session is idle while the screen is dark. Lit again, the countdown
// starts afresh, and so do the looks for inhibitors.
void TellIdle(bool dark)
{
    Session& h = *session;
    if (dark == h.idleHint)
        return;
    h.idleHint = dark;
    h.login.SetIdleHint(dark);
    h.lock->ScreenDark(dark);
    if (dark)
        h.loginHolds.clear();
    saverloop::SetTimer(h.look, dark ? -1 : 0);
}

// After every change; full-screen windows count only while the screen is lit.
void LookAtHolds()
{
    Session& h = *session;
    const bool dark = h.saver->State().blanked;
    TellIdle(dark);
    LookAtPower();
    std::vector<Hold> serverHolds = h.watch.Holds(h.fullscreen && !dark);
    h.neighbours.WindowUp(h.watch.OtherSaver());
    serverHolds.insert(serverHolds.end(), h.loginHolds.begin(), h.loginHolds.end());
    for (Hold& hold : AudioHolds())
        serverHolds.push_back(std::move(hold));
    h.service->Look(std::move(serverHolds), SteadySeconds());
    saverloop::SetTimer(h.tick, h.service->Feeding() ? TICK_MS : -1);
    h.warning->Look(h.service->Feeding());
}

// The looks come as the countdown runs out and while a hold keeps it
// standing: the moments when a request the server has not sent on yet can
// decide whether the screen blanks. The answer comes as LoginNews::Inhibitors.
void LookForInhibitors()
{
    Session& h = *session;
    h.watch.AskForRecorded();
    const saverhost::SaverState state = h.saver->State();
    const int64_t now = SteadyMs();
    const int warn = h.warning->Seconds();
    const bool due = !h.loginHolds.empty() || NextInhibitorLookMs(state, false, warn) == 0;
    if (!state.blanked && due && now - h.loginAskedMs >= LOOK_AGAIN_MS) {
        h.login.AskIdleInhibitors();
        h.loginAskedMs = now;
    }
    const int wait = NextInhibitorLookMs(h.saver->State(), !h.loginHolds.empty(), warn);
    saverloop::SetTimer(h.look, wait == 0 ? LOOK_CLOSE_MS : wait);
}

// What logind said, or answered, as the loop dispatched it. Inhibitors
// that come after the screen went dark are not kept: a dark screen is left
// dark, as for every hold.
void LoginNewsCame()
{
    if (!session)
        return;
    Session& h = *session;
    for (LoginNews news : h.login.Receive()) {
        if (news != LoginNews::Inhibitors)
            h.lock->LoginSaid(news);
        else if (!h.saver->State().blanked)
            h.loginHolds = h.login.IdleInhibitors();
    }
    LookAtHolds();
}

void BusSaid()
{
    Session& h = *session;
    const int64_t now = SteadySeconds();
    for (const BusCall& call : h.bus.Receive())
        h.service->Handle(call, now);
    for (const NameNews& news : h.bus.TakeNameNews())
        h.neighbours.Heard(news);
    LookAtHolds();
}

void RecordReady(short)
{
    Session& h = *session;
    h.watch.ReceiveRecorded();
    if (h.watch.TakeReset())
        h.service->ServerReset();
    if (h.watch.TakeActivate())
        h.service->ServerActivate();
    LookAtHolds();
}

void WindowEvent(XEvent& event) { session->windowNews |= session->watch.WindowEvent(event); }

void WindowBurstEnd()
{
    if (std::exchange(session->windowNews, false))
        LookAtHolds();
}

// Found as libdbus finds it, after the hook is reported set; neither a slow
// bus nor a stopped one holds INSTALLSAVER or the loop up.
void OpenBus()
{
    if (session)
        session->bus.Open(BusSaid);
}

// The session belongs to the display: it ends with its connection.
// Whoever reads the hint next must not take the session for idle after the
// screen it watched has gone.
void ForgetIdle()
{
    if (session->idleHint)
        session->login.SetIdleHint(false);
}

void Lost()
{
    WatchScreenDark(nullptr);
    ForgetIdle();
    StopPowerFollow();
    StopAudioHolds();
    session->watch.Abandon();
    session->warning->Abandon();
    session.reset();
}

// `record`: the connection for RECORD's data, made by the thread that set
// the hook (nullptr: none could be made).
void Start(const saverhost::SaverCalls& calls, Display* record)
{
    if (session) {
        if (record)
            XCloseDisplay(record);
        return;
    }
    session = std::make_unique<Session>();
    Session& h = *session;
    h.fullscreen = SystemSettingInt("FullscreenHolds", 1) != 0;
    h.saver = MakeNamedSaverControl(calls);
    const std::string display = DisplayString(saverloop::Connection());
    const DisplayBackend& backend = ChooseDisplayBackend(h.saver->Input());
    CoverWith(backend);
    h.lock = std::make_unique<ScreenLock>(*h.saver, h.login, display, backend.CompositorHold());
    h.warning = MakeScreenWarning(*h.saver, display, backend.Dim(saverloop::Connection()));
    h.service = std::make_unique<ScreenSaverService>(
        h.bus, *h.saver, *h.lock, display, saverhost::Monitors, [w = h.warning.get()] { return w->Running(); },
        [&h] { return h.neighbours.DarkBy(); });
    h.service->SetRules({ProcessNames(SystemSettingString("IgnoreHolds", "")),
                         std::max(0, SystemSettingInt("MaxHoldSeconds", 0)), CornerDwellSetting()});
    h.client = saverloop::AddXClient({WindowEvent, WindowBurstEnd, Lost});
    if (h.watch.Open(h.fullscreen, h.client, record))
        h.recordWatch = saverloop::Watch(h.watch.RecordFd(), POLLIN, RecordReady);
    // Held on the shared connection, the server's saver comes back when it
    // closes, however the process ends.
    h.power = backend.Power(saverloop::Connection());
    h.power->HoldServerSaver(true);
    h.tick = saverloop::AddTimer([] {
        session->watch.AskForRecorded(); // to see a hold's holder go
        LookAtHolds();
    });
    h.look = saverloop::AddTimer(LookForInhibitors);
    saverloop::SetTimer(h.look, 0);
    WatchScreenDark(LookAtHolds);
    StartPowerFollow(*h.saver);
    StartAudioHolds(LookAtHolds);
    h.service->TellPowerBy(PowerDescription);
    saverloop::Post(OpenBus);
    LookAtHolds(); // full-screen windows already up hold from the start
}

void Stop()
{
    if (!session)
        return;
    WatchScreenDark(nullptr);
    saverloop::Unwatch(session->recordWatch);
    saverloop::RemoveTimer(session->tick);
    saverloop::RemoveTimer(session->look);
    saverloop::RemoveXClient(session->client);
    ForgetIdle();
    StopPowerFollow();
    StopAudioHolds();
    session->warning.reset();
    session->power->HoldServerSaver(false);
    session.reset();
}

// A start posted by the program's thread and not yet run. Never destroyed:
// the exit that waits for it runs among the destructors.
struct PendingStart {
    std::mutex mutex;
    std::condition_variable ran;
    bool pending = false;
};
PendingStart& pendingStart = *new PendingStart;

void StartPosted(const saverhost::SaverCalls& calls, Display* record)
{
    Start(calls, record);
    std::lock_guard lock(pendingStart.mutex);
    pendingStart.pending = false;
    pendingStart.ran.notify_all();
}

// A program that exits right after setting the hook would otherwise have
// its exit destroy what the start still uses. A loop that cannot finish it
// (a server that stopped answering) holds the exit up a second at most.
void AwaitPendingStart()
{
    std::unique_lock lock(pendingStart.mutex);
    pendingStart.ran.wait_for(lock, std::chrono::seconds(1), [] { return !pendingStart.pending; });
}

void PostStart(const saverhost::SaverCalls& calls)
{
    [[maybe_unused]] static const bool awaitedAtExit = std::atexit(AwaitPendingStart) == 0;
    std::lock_guard lock(pendingStart.mutex);
    // Xlib ends the process when the server goes while a connection is being
    // made: so RECORD's is made here, by the thread that sets the hook, as
    // the shared one is, not by the task that runs later, when the server
    // may be going. Should the loop end first, it is left to the gone server.
    Display* record = XOpenDisplay(nullptr);
    pendingStart.pending = saverloop::Post([=] { StartPosted(calls, record); });
}

class LoopSession final : public saverhost::HookCompanion {
public:
    // Set by the program, the session starts on the loop without being
    // waited for: its round trips need not hold up the program's first
    // paint, and the loop runs its tasks in order, so a release that follows
    // still finds it started. A hook taken over on the loop starts it at
    // once, before the library goes on with the takeover.
    void HookSet(const saverhost::SaverCalls& calls) override
    {
        if (saverloop::OnLoopThread())
            Start(calls, XOpenDisplay(nullptr));
        else
            PostStart(calls);
    }
    void HookReleased() override { saverloop::Call(Stop, false); }
    void CountdownMoved() override
    {
        if (session)
            session->warning->Look(session->service->Feeding());
    }
};

} // namespace

// Every seam the host has of the session, in one place.
void AttachDesktopSession()
{
    static LoopSession companion;
    saverhost::AttachSession({&companion, ChooseInputSource, ShowPictureDark});
}
