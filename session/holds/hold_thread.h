// The thread of the holds, started with the hook and only in the process that
// holds the display's hook: it holds the X server's own saver and DPMS timers
// off (the saver blanks and powers the monitors down itself), serves org.freedesktop.ScreenSaver on the
// session bus, watches the X server for other clients' suspends, resets,
// activations and full-screen windows, and keeps the countdown standing
// while anything holds (screensaver_service.h). It sleeps in poll() on the
// bus, the X server's recorded requests and window changes, the cover's
// comings and goings and its own wake-up; only while a hold keeps a lit
// screen lit does it also tick once a second.
#pragma once

#include <atomic>
#include <thread>

#include "platform/saver_host.h"

class XHoldWatch;

class HoldThread final : public saverhost::HookCompanion {
public:
    HoldThread() = default;
    ~HoldThread() override { Stop(); }
    HoldThread(const HoldThread&) = delete;
    HoldThread& operator=(const HoldThread&) = delete;

    void HookSet(PFNHOOK hook, saverhost::PFNSAVERSTATE reader) override { Start(hook, reader); }
    void HookReleased() override { Stop(); }

private:
    void Start(PFNHOOK hook, saverhost::PFNSAVERSTATE reader);
    void Stop();
    void Run(PFNHOOK hook, saverhost::PFNSAVERSTATE reader, XHoldWatch& watch, bool fullscreenHolds);

    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
