// SPDX-License-Identifier: MIT
// The monitors' power in a Wayland session; see wayland_display_power.h.
#include "wayland_display_power.h"

#include <utility>

#include "wayland_cover.h"

namespace {

// The server's saver goes to `x_` whatever the compositor offers, so `x_` must not be null.
class CompositorPower final : public DisplayPower {
public:
    explicit CompositorPower(std::unique_ptr<DisplayPower> x) : x_(std::move(x)) {}

    void HoldServerSaver(bool hold) override { x_->HoldServerSaver(hold); }

    // Either route will do. SetPower asks the compositor first too, so if its offer went between
    // the two calls, the switch falls to `x_`.
    bool CanPowerOff() override { return CanPowerOffWaylandOutputs() || x_->CanPowerOff(); }

    void SetPower(bool on) override
    {
        if (CanPowerOffWaylandOutputs())
            PowerWaylandOutputs(on);
        else
            x_->SetPower(on);
    }

private:
    std::unique_ptr<DisplayPower> x_;
};

} // namespace

std::unique_ptr<DisplayPower> WaylandOutputsPower(std::unique_ptr<DisplayPower> x)
{
    return std::make_unique<CompositorPower>(std::move(x));
}
