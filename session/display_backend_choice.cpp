// SPDX-License-Identifier: MIT
// The one place that says whether the session is X's or Wayland's: the
// hook's input (chosen by the sign of a Wayland session, as the host first
// sets the hook) and the display back end that follows it
// (session/display_backend.h). In a Wayland session the X server is XWayland
// and sees only what its own clients receive: a person typing into a Wayland
// window would look idle and the screen would go dark under their hands. So
// the input there is the compositor's; where it cannot start, the saver
// stands down, says so once, and no hook is set, so no back end is chosen.
#include <cstdio>
#include <mutex>
#include <string>

#include "session/display_backend.h"
#include "session/wayland_sign.h"

namespace {

// Read by the status on the loop's thread.
std::mutex descriptionLock;
std::string& description = *new std::string; // outlives exit, read on the loop

void Describe(std::string text)
{
    std::lock_guard<std::mutex> guard(descriptionLock);
    description = std::move(text);
}

// The chosen source as the host sees it, told for the status.
class ChosenInput final : public saverhost::InputSource {
public:
    explicit ChosenInput(const char* sign) : sign_(sign), source_(sign ? WaylandInputSource() : XInputSource()) {}

    bool Start(PFNHOOK hook, std::string* why) override
    {
        if (source_.Start(hook, why)) {
            Describe(source_.Name());
            return true;
        }
        if (sign_)
            SayStandingDown(*why);
        return false;
    }
    void Stop() override { source_.Stop(); }
    std::string Name() const override { return source_.Name(); }
    bool ScreenSize(int* cx, int* cy) const override { return source_.ScreenSize(cx, cy); }
    void WatchScreenSize(saverhost::PFNSCREENSIZE watcher) override { source_.WatchScreenSize(watcher); }
    void WatchSaverState(saverhost::PFNSAVERSTATE state) override { source_.WatchSaverState(state); }
    std::vector<MonitorArea> Monitors() const override { return source_.Monitors(); }
    bool KeepsForeground() const override { return source_.KeepsForeground(); }

private:
    void SayStandingDown(const std::string& why)
    {
        Describe("stood down: " + why);
        if (said_)
            return;
        said_ = true;
        std::fprintf(stderr,
                     "tessmir: a Wayland session (%s): %s; the saver would see only the input of X programs, so it "
                     "stands down and the desktop's own screen blanking stays in charge\n",
                     sign_, why.c_str());
    }

    const char* const sign_;
    saverhost::InputSource& source_;
    bool said_ = false; // by the thread that sets the hook
};

} // namespace

saverhost::InputSource* ChooseInputSource()
{
    static ChosenInput& chosen = *new ChosenInput(WaylandSign());
    return &chosen;
}

std::string InputDescription()
{
    std::lock_guard<std::mutex> guard(descriptionLock);
    return description;
}

const DisplayBackend& ChooseDisplayBackend(const std::string& input)
{
    return input.rfind("wayland", 0) == 0 ? WaylandBackend() : XBackend();
}
