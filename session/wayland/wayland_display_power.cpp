// SPDX-License-Identifier: MIT
// The monitors' power in a Wayland session: XWayland's DPMS switches nothing,
// so where the compositor offers output power management the outputs are
// switched through it; asked at each call, since the saver's connection to
// the compositor comes and goes with the hook. The server's own saver stays
// X's to hold.
#include <utility>

#include "session/display_power.h"
#include "session/wayland_cover.h"

namespace {

class WaylandOutputsPower final : public DisplayPower {
public:
    explicit WaylandOutputsPower(std::unique_ptr<DisplayPower> x) : x_(std::move(x)) {}

    void HoldServerSaver(bool hold) override { x_->HoldServerSaver(hold); }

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

std::unique_ptr<DisplayPower> WithWaylandOutputsPower(std::unique_ptr<DisplayPower> x)
{
    return std::make_unique<WaylandOutputsPower>(std::move(x));
}
