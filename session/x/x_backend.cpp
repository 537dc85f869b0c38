// SPDX-License-Identifier: MIT
// The X server as the session's display back end (session/display_backend.h):
// its DPMS and its dim on the shared connection; the X cover is the only
// cover, and the server's grabs are the whole lock.
#include "session/display_backend.h"
#include "x_display_power.h"
#include "x_warning_dim.h"

namespace {

class XServerBackend final : public DisplayBackend {
public:
    std::unique_ptr<DisplayPower> Power(Display* display) const override { return MakeXDisplayPower(display); }
    std::unique_ptr<WarningDim> Dim(Display* display) const override { return MakeXWarningDim(display); }
    void ShowCover(bool) const override {}
    std::unique_ptr<CompositorLock> CompositorHold() const override { return nullptr; }
};

} // namespace

const DisplayBackend& XBackend()
{
    static const XServerBackend backend;
    return backend;
}
