// SPDX-License-Identifier: MIT
// The saver's layer-shell surfaces (layer_surfaces.h, wayland_cover.h)
// on the saver's connection to the compositor (wayland_connection.h), whose
// one read brings their events, on each output it names. Per output
// (panel.h), in the overlay layer: two corners whose pointer enter and leave
// are told (corner_pointer.h); while dark a cover, the pointer hidden over it; during
// the warning, the dim (output_surfaces.h). Where the compositor offers
// wlroots' output power management, the outputs' power too (output_power.h).
#include "layer_surfaces.h"

#include <memory>
#include <string>

#include "corner_pointer.h"
#include "output_power.h"
#include "output_surfaces.h"
#include "wayland_connection.h"
#include "wayland_cover.h"
#include "wayland_release.h"

namespace {

class LayerSurfaces {
public:
    void Show(CornerWatcher watcher)
    {
        watcher_ = std::move(watcher);
        Disconnect();
        if (watcher_)
            Connect();
    }

    // False where the compositor has no output power control.
    bool CanPowerOff() const { return wayland_ && wayland_->powerManager; }

    void SetPower(bool on)
    {
        if (!CanPowerOff())
            return;
        PowerPanels(panels_, wayland_->powerManager, on);
        FlushWayland();
    }

    void Dark(bool dark)
    {
        const bool was = Covered();
        dark_ = dark;
        FollowCover(was);
    }

    // Under a lock the cover stays, whatever the picture does, and takes the
    // keyboard, so no key reaches the focused window while no locker holds
    // the compositor's input.
    void HoldForLock(bool held)
    {
        const bool was = Covered();
        if (held == lockHeld_)
            return;
        lockHeld_ = held;
        FollowCover(was);
        if (!wayland_ || !was || !Covered())
            return;
        for (auto& panel : panels_)
            TakeKeyboard(panel->cover, held);
        FlushWayland();
    }

    // Whether the warning can dim here: connected to a layer shell.
    bool CanDim() const { return wayland_ != nullptr; }

    // 0: no dim; else the step of DIM_STEPS.
    void Dim(int step)
    {
        if (!wayland_ || step == dimStep_)
            return;
        dimStep_ = step;
        for (auto& panel : panels_)
            DimPanel(*panel, dimStep_, wayland_->shell);
        FlushWayland();
    }

private:
    bool Covered() const { return dark_ || lockHeld_; }

    void FollowCover(bool was)
    {
        if (!wayland_ || was == Covered())
            return;
        for (auto& panel : panels_)
            Covered() ? CoverPanel(*panel, panels_, wayland_->shell, lockHeld_) : DropLayer(panel->cover);
        FlushWayland();
    }

    // The outputs there are bound as they are told, covered under a lock;
    // their corners come once they say where they lie.
    bool Connect()
    {
        std::string why;
        wayland_ = OpenWayland(&why);
        if (!wayland_)
            return false;
        const LayerShell& shell = wayland_->shell;
        if (!shell.compositor || !shell.shm || !shell.shell) {
            CloseWayland(); // no layer shell: the X cover alone, no corners
            wayland_ = nullptr;
            return false;
        }
        WatchWayland({[this](uint32_t name, uint32_t version) { AddOutput(name, version); },
                      [this](uint32_t name) { OutputRemoved(name); },
                      [this](uint32_t capabilities) { pointer_.Seat(wayland_->seat, capabilities); }});
        settling_ = wl_display_sync(wayland_->display);
        wl_callback_add_listener(settling_, &SETTLED_LISTENER, this);
        FlushWayland();
        return true;
    }

    // The compositor has told every output's place asked for at Connect:
    // corners placed on what one output said before the next did would
    // take a way across for a corner.
    void Settled()
    {
        Release(settling_, wl_callback_destroy);
        settled_ = true;
        PlaceCorners();
    }

    void Disconnect()
    {
        if (wayland_)
            WatchWayland({});
        Release(settling_, wl_callback_destroy);
        settled_ = false;
        for (auto& panel : panels_)
            DropPanel(*panel);
        panels_.clear();
        pointer_.Drop();
        if (wayland_)
            CloseWayland();
        wayland_ = nullptr;
        dimStep_ = 0;
        dark_ = false;
    }

    // Every output's corners again, once one came, went or moved.
    void PlaceCorners()
    {
        if (!settled_)
            return;
        for (auto& panel : panels_)
            MakeCorners(*panel, panels_, wayland_->shell);
        FlushWayland();
    }

    // An output plugged in later gets its cover while dark, and each output
    // its corners once it says where it lies.
    void AddOutput(uint32_t name, uint32_t version)
    {
        auto panel = std::make_unique<Panel>();
        panel->placed = [this] { PlaceCorners(); };
        BindOutput(*panel, wayland_->registry, name, version);
        DescribeOutput(*panel, wayland_->xdgOutputs);
        if (Covered())
            CoverPanel(*panel, panels_, wayland_->shell, lockHeld_);
        DimPanel(*panel, dimStep_, wayland_->shell);
        panels_.push_back(std::move(panel));
    }

    void OutputRemoved(uint32_t name)
    {
        for (auto it = panels_.begin(); it != panels_.end(); ++it) {
            if ((*it)->name == name) {
                DropPanel(**it);
                panels_.erase(it);
                PlaceCorners();
                return;
            }
        }
    }

    static void OnSettled(void* data, wl_callback*, uint32_t) { static_cast<LayerSurfaces*>(data)->Settled(); }

    static constexpr wl_callback_listener SETTLED_LISTENER = {OnSettled};

    CornerWatcher watcher_;
    bool dark_ = false;
    bool lockHeld_ = false; // kept across connections: the lock's, not the compositor's
    int dimStep_ = 0;
    const WaylandGlobals* wayland_ = nullptr;
    wl_callback* settling_ = nullptr; // until the outputs there have told their places
    bool settled_ = false;
    Panels panels_;
    CornerPointer pointer_{panels_, watcher_};
};

LayerSurfaces& surfaces = *new LayerSurfaces; // outlives exit, the loop's

} // namespace

void ShowLayerSurfaces(CornerWatcher watcher) { surfaces.Show(std::move(watcher)); }

void ShowWaylandCover(bool dark) { surfaces.Dark(dark); }

void HoldWaylandCoverForLock(bool held) { surfaces.HoldForLock(held); }

bool CanPowerOffWaylandOutputs() { return surfaces.CanPowerOff(); }

void PowerWaylandOutputs(bool on) { surfaces.SetPower(on); }

bool CanDimWaylandOutputs() { return surfaces.CanDim(); }

void DimWaylandOutputs(int step) { surfaces.Dim(step); }
