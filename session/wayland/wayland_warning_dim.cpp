// SPDX-License-Identifier: MIT
// The warning's dim in a Wayland session (session/warning_dim.h): XWayland
// runs no compositing manager and its root is no picture of the screen, so
// where the saver's connection has a layer shell the dim is the
// compositor's overlay, and X's only where it has none. Chosen when a
// warning's first step shows, so one warning stays on one of the two.
#include <utility>

#include "session/warning_dim.h"
#include "session/wayland_cover.h"

namespace {

class WaylandWarningDim final : public WarningDim {
public:
    explicit WaylandWarningDim(std::unique_ptr<WarningDim> x) : x_(std::move(x)) {}

    void Show(int step) override
    {
        if (!shown_)
            wayland_ = CanDimWaylandOutputs();
        shown_ = true;
        wayland_ ? DimWaylandOutputs(step) : x_->Show(step);
    }

    void Hide() override
    {
        if (shown_ && wayland_)
            DimWaylandOutputs(0);
        else
            x_->Hide();
        shown_ = false;
    }

    void Abandon() override
    {
        x_->Abandon();
        if (shown_ && wayland_)
            DimWaylandOutputs(0);
        shown_ = false;
    }

private:
    std::unique_ptr<WarningDim> x_;
    bool shown_ = false;
    bool wayland_ = false; // the warning shown is the compositor's
};

} // namespace

std::unique_ptr<WarningDim> WithWaylandDim(std::unique_ptr<WarningDim> x)
{
    return std::make_unique<WaylandWarningDim>(std::move(x));
}
