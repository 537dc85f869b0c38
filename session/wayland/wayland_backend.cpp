// SPDX-License-Identifier: MIT
// A Wayland compositor as the session's display back end
// (session/display_backend.h): the outputs' power and the warning's dim
// through the saver's compositor connection where it offers them,
// XWayland's (XBackend) where it does not; the layer-shell cover over every
// output beside the X one; and under a lock, wlroots' input inhibitor.
#include "session/display_backend.h"
#include "wayland_cover.h"
#include "wayland_display_power.h"
#include "wayland_warning_dim.h"

namespace {

class CompositorBackend final : public DisplayBackend {
public:
    std::unique_ptr<DisplayPower> Power(Display* display) const override
    {
        return WaylandOutputsPower(XBackend().Power(display));
    }
    std::unique_ptr<WarningDim> Dim(Display* display) const override
    {
        return WaylandWarningDim(XBackend().Dim(display));
    }
    void ShowCover(bool dark) const override { ShowWaylandCover(dark); }
    std::unique_ptr<CompositorLock> CompositorHold() const override { return WaylandCompositorLock(); }
};

} // namespace

const DisplayBackend& WaylandBackend()
{
    static const CompositorBackend backend;
    return backend;
}
