// SPDX-License-Identifier: MIT
// The system-wide input hook on X: a party of the library's event loop
// (platform/saver_loop.h) that sees every key, button and pointer event of
// the whole server (XInput2 raw events on the root window, all master
// devices) and calls the hook with one input message per event, on the
// loop's thread. A pointer that keeps moving is looked at once per short
// pause, not once per event (motion_pace.h). It follows the screen's size
// when the screen changes (RandR), its monitors (session/monitor_corners.h:
// a monitor's reachable corner is reported as the screen's) and the virtual
// terminal in the foreground. It is the hook's input in an X session
// (XInputSource, session/display_backend.h).
#pragma once

#include <X11/Xlib.h>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "motion_pace.h"
#include "platform/foreground_group.h"
#include "platform/monitor_area.h"
#include "platform/saver_host.h"

class InputListener final : public saverhost::InputSource, private MotionLine {
public:
    InputListener() : pace_(*this) {}
    InputListener(const InputListener&) = delete;
    InputListener& operator=(const InputListener&) = delete;

    // False without a display or without XInput2; true also when already running.
    bool Start(PFNHOOK hook, std::string* why) override;
    void Stop() override;
    std::string Name() const override { return "x11"; }
    // The screen's size as the shared connection found it.
    bool ScreenSize(int* cx, int* cy) const override;
    void WatchScreenSize(saverhost::PFNSCREENSIZE watcher) override { sizeWatcher_ = watcher; }
    // Motion is deselected only while the screen is lit.
    void WatchSaverState(saverhost::PFNSAVERSTATE state) override { saverState_ = state; }
    std::vector<MonitorArea> Monitors() const override;
    // The virtual terminals, watched on the loop.
    bool KeepsForeground() const override { return true; }

private:
    // On the loop's thread.
    bool Attach();
    void Detach();
    void Lost();
    void Event(XEvent& event);
    void Raw(XGenericEventCookie& cookie);
    void BurstEnd();
    void Deliver(QMSG& qmsg);
    // The motion line, on the loop's thread.
    void SelectMotion(bool on) override;
    std::optional<RootPoint> Pointer() override;
    void Deliver(RootPoint at) override;
    void Arm(int ms) override;
    void HoldEvents(int ms) override;
    bool Dark() override;
    void ScreenResized(const XConfigureEvent& event);

    int xiOpcode_ = 0;
    int client_ = 0;
    int foregroundWatch_ = 0;
    std::unique_ptr<ForegroundWatch> foreground_;
    MotionPace pace_;
    int paceTimer_ = 0;
    ULONG motionTime_ = 0;
    int randrEventBase_ = -1;
    std::vector<MonitorArea> monitors_;
    bool monitorsStale_ = false; // read them again at the batch's end
    // Written on the loop's thread, read by the program's.
    std::atomic<int> screenWidth_{0};
    std::atomic<int> screenHeight_{0};
    std::atomic<saverhost::PFNSCREENSIZE> sizeWatcher_{nullptr};
    std::atomic<saverhost::PFNSAVERSTATE> saverState_{nullptr};
    std::atomic<PFNHOOK> hook_{nullptr};
    std::atomic<bool> running_{false};
    bool started_ = false; // by the thread that sets the hook, from Start to Stop
};
