// The system-wide input hook on X: a thread with its own X connection that
// sees every key, button and pointer event of the whole server (XInput2 raw
// events on the root window, all master devices) and calls the hook with one
// input message per event. It sleeps in poll() until the server, a terminal
// switch or Stop() wakes it; nothing runs while nothing happens. A pointer
// that keeps moving is looked at once per short pause, not once per event.
// It follows the screen's size when the screen changes (RandR).
#pragma once

#include <X11/Xlib.h>
#include <atomic>
#include <memory>
#include <thread>

#include "foreground_group.h"
#include "platform/saver_host.h"

class InputListener {
public:
    InputListener() = default;
    ~InputListener() { Stop(); }
    InputListener(const InputListener&) = delete;
    InputListener& operator=(const InputListener&) = delete;

    // False without a display or without XInput2; true also when already running.
    bool Start(PFNHOOK hook);
    // Stops and joins the thread; false when it was not running.
    bool Stop();
    // The screen's size as the listener's connection found it; false while
    // the listener is not running.
    bool ScreenSize(int* cx, int* cy) const;
    // Called on the listener's thread with the new size whenever the screen
    // changes size while it runs.
    void WatchScreenSize(saverhost::PFNSCREENSIZE watcher) { sizeWatcher_ = watcher; }

private:
    bool Connect();
    void Disconnect();
    void Run();
    bool DrainBurst();
    bool DeliverQueued(int count);
    void PauseAfterMotion();
    void DeliverPointer(ULONG time);
    void Deliver(QMSG& qmsg);
    void ScreenResized(const XConfigureEvent& event);
    static int IoError(Display* display);

    Display* display_ = nullptr;
    int xiOpcode_ = 0;
    // Written by the listener's thread, read by the program's.
    std::atomic<int> screenWidth_{0};
    std::atomic<int> screenHeight_{0};
    std::atomic<saverhost::PFNSCREENSIZE> sizeWatcher_{nullptr};
    int wakeFd_ = -1;
    std::atomic<PFNHOOK> hook_{nullptr};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> connectionLost_{false};
    std::unique_ptr<ForegroundWatch> foreground_;
    std::thread thread_;

    // Xlib's I/O error handler is one for the whole process; ours answers for
    // the listener's connection and hands every other one to the one before.
    static std::atomic<Display*> listening_;
    static std::atomic<XIOErrorHandler> previousIoError_;
};
