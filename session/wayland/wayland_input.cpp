// SPDX-License-Identifier: MIT
// The hook's input in a Wayland session: the activity feed on the library's
// loop (platform/saver_loop.h), the saver's compositor connection
// (wayland_connection.h, the surfaces' too) one more watch beside the shared
// X connection and its ticks one timer; no thread of its own. Chosen only in
// a Wayland session (session/display_backend.h), so an X session never
// connects to a compositor. It knows no X screen: the host reads the screen's
// size from the X server (XWayland) and sees no monitors. While it runs, the
// layer shell's corners feed it and the Wayland cover may show
// (layer_surfaces.h).
#include <poll.h>

#include <chrono>
#include <memory>
#include <vector>

#include "activity_feed.h"
#include "layer_surfaces.h"
#include "platform/saver_host.h"
#include "platform/saver_loop.h"
#include "session/corner_dwell.h"
#include "session/display_backend.h"

namespace {

constexpr int TICK_MS = 1000;

ULONG NowMs()
{
    using namespace std::chrono;
    return static_cast<ULONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class WaylandInput final : public saverhost::InputSource {
public:
    bool Start(PFNHOOK hook, std::string* why) override
    {
        bool started = false;
        const bool ran = saverloop::Call([&] { started = Attach(hook, why); });
        if (!ran)
            *why = "the library's event loop has no X display";
        return ran && started;
    }

    void Stop() override
    {
        saverloop::Call([this] { Detach(); }, false);
    }

    std::string Name() const override { return "wayland, " + protocol_; }

private:
    // On the loop's thread. A hook set again starts afresh.
    bool Attach(PFNHOOK hook, std::string* why)
    {
        Detach();
        compositor_ = WaylandIdleCompositor();
        feed_ = std::make_unique<ActivityFeed>(*compositor_);
        if (!feed_->Start(hook, why))
            return false;
        protocol_ = compositor_->Protocol();
        watch_ = saverloop::Watch(compositor_->Fd(), POLLIN, [this](short) { Ready(); });
        tick_ = saverloop::AddTimer([this] { Tick(); });
        dwellTimer_ = saverloop::AddTimer([this] { dwell_->Rested(); });
        dwell_ = std::make_unique<CornerDwell>(CornerDwellSetting(),
                                               [this](int ms) { saverloop::SetTimer(dwellTimer_, ms); });
        Arm();
        ShowLayerSurfaces([this](PointerCorner corner) { corners_.push_back(corner); });
        return true;
    }

    // The corners one read brought follow its idle news: the "resumed" the
    // move into the blank corner makes must not light what the corner blanks.
    void Ready()
    {
        feed_->Ready(NowMs());
        std::vector<PointerCorner> corners;
        corners.swap(corners_);
        if (!feed_->Connected()) {
            Detach();
            return;
        }
        for (PointerCorner corner : corners)
            Corner(corner);
        Arm();
    }

    // The hook's corners are the screen's, as the X server (XWayland) has it.
    void Corner(PointerCorner corner)
    {
        const LONG cx = saverhost::WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        const LONG cy = saverhost::WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        if (cx > 0 && cy > 0)
            dwell_->Pointer(corner == PointerCorner::Blank, [=, this] { feed_->PointerAt(corner, NowMs(), cx, cy); });
    }

    // The ticks run only while they feed: an idle seat never wakes the loop.
    void Arm()
    {
        if (ticking_ || !feed_->Feeding())
            return;
        ticking_ = true;
        saverloop::SetTimer(tick_, TICK_MS);
    }

    void Tick()
    {
        ticking_ = false;
        feed_->Tick(NowMs());
        Arm();
    }

    void Detach()
    {
        if (watch_)
            saverloop::Unwatch(watch_);
        if (tick_)
            saverloop::RemoveTimer(tick_);
        if (dwellTimer_)
            saverloop::RemoveTimer(dwellTimer_);
        watch_ = tick_ = dwellTimer_ = 0;
        ticking_ = false;
        corners_.clear();
        if (feed_)
            feed_->Stop();
        ShowLayerSurfaces(nullptr);
    }

    std::unique_ptr<IdleCompositor> compositor_;
    std::unique_ptr<ActivityFeed> feed_;
    std::string protocol_;
    int watch_ = 0;
    int tick_ = 0;
    bool ticking_ = false;
    std::vector<PointerCorner> corners_; // told while the compositor's news is read
    std::unique_ptr<CornerDwell> dwell_; // the blank corner's, from the start on
    int dwellTimer_ = 0;
};

} // namespace

// Made on first use, as the hook is first set; it outlives exit, the loop's.
saverhost::InputSource& WaylandInputSource()
{
    static WaylandInput& source = *new WaylandInput;
    return source;
}
