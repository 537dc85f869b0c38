// SPDX-License-Identifier: MIT
// The warning's dim in a Wayland session; see wayland_warning_dim.h.
#include "wayland_warning_dim.h"

#include <utility>

#include "wayland_cover.h"

namespace {

class CompositorDim final : public WarningDim {
public:
    explicit CompositorDim(std::unique_ptr<WarningDim> x) : x_(std::move(x)) {}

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

std::unique_ptr<WarningDim> WaylandWarningDim(std::unique_ptr<WarningDim> x)
{
    return std::make_unique<CompositorDim>(std::move(x));
}
