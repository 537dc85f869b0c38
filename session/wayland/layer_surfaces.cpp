// SPDX-License-Identifier: MIT
// The saver's layer-shell surfaces (layer_surfaces.h, session/wayland_cover.h)
// on libwayland-client: a connection of its own, watched on the library's
// loop, its registry and the outputs it names. Per output (panel.h), in the
// overlay layer: two corners whose pointer enter and leave are told
// (corner_pointer.h); while dark a cover, the pointer hidden over it; during
// the warning, the dim (output_surfaces.h). Where the compositor offers
// wlroots' output power management, the outputs' power too (output_power.h).
#include "layer_surfaces.h"

#include <poll.h>
#include <wayland-client.h>

#include <cstring>
#include <memory>

#include "corner_pointer.h"
#include "output_power.h"
#include "output_surfaces.h"
#include "platform/saver_loop.h"
#include "session/wayland_cover.h"
#include "wayland_release.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

constexpr uint32_t COMPOSITOR_VERSION = 1;
constexpr uint32_t SHM_VERSION = 1;
constexpr uint32_t LAYER_SHELL_VERSION = 1;
constexpr uint32_t OUTPUT_POWER_VERSION = 1;
constexpr uint32_t XDG_OUTPUT_VERSION = 1;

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
    bool CanPowerOff() const { return display_ && powerManager_; }

    void SetPower(bool on)
    {
        if (!CanPowerOff())
            return;
        PowerPanels(panels_, powerManager_, on);
        wl_display_flush(display_);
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
        if (!display_ || !was || !Covered())
            return;
        for (auto& panel : panels_)
            TakeKeyboard(panel->cover, held);
        wl_display_flush(display_);
    }

    // Whether the warning can dim here: connected to a layer shell.
    bool CanDim() const { return display_ != nullptr; }

    // 0: no dim; else the step of DIM_STEPS.
    void Dim(int step)
    {
        if (!display_ || step == dimStep_)
            return;
        dimStep_ = step;
        for (auto& panel : panels_)
            DimPanel(*panel, dimStep_, shell_);
        wl_display_flush(display_);
    }

private:
    bool Covered() const { return dark_ || lockHeld_; }

    void FollowCover(bool was)
    {
        if (!display_ || was == Covered())
            return;
        for (auto& panel : panels_)
            Covered() ? CoverPanel(*panel, panels_, shell_, lockHeld_) : DropLayer(panel->cover);
        wl_display_flush(display_);
    }

    bool Connect()
    {
        display_ = wl_display_connect(nullptr);
        if (!display_)
            return false;
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &REGISTRY_LISTENER, this);
        // The second round trip brings the outputs' places.
        if (wl_display_roundtrip(display_) < 0 || !shell_.compositor || !shell_.shm || !shell_.shell ||
            wl_display_roundtrip(display_) < 0) {
            Disconnect(); // no layer shell: the X cover alone, no corners
            return false;
        }
        watch_ = saverloop::Watch(wl_display_get_fd(display_), POLLIN, [this](short) { Read(); });
        PlaceCorners();
        for (auto& panel : panels_)
            if (lockHeld_)
                CoverPanel(*panel, panels_, shell_, true);
        wl_display_flush(display_);
        return true;
    }

    void Read()
    {
        while (wl_display_prepare_read(display_) != 0)
            wl_display_dispatch_pending(display_);
        if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
            Disconnect(); // the compositor went, and its surfaces with it
        else
            wl_display_flush(display_);
    }

    void Disconnect()
    {
        if (watch_)
            saverloop::Unwatch(watch_);
        watch_ = 0;
        for (auto& panel : panels_)
            DropPanel(*panel);
        panels_.clear();
        pointer_.Drop();
        DropGlobals();
        dimStep_ = 0;
        dark_ = false;
    }

    void DropGlobals()
    {
        Release(powerManager_, zwlr_output_power_manager_v1_destroy);
        Release(xdgOutputs_, zxdg_output_manager_v1_destroy);
        Release(shell_.shell, zwlr_layer_shell_v1_destroy);
        Release(shell_.shm, wl_shm_destroy);
        Release(shell_.compositor, wl_compositor_destroy);
        Release(registry_, wl_registry_destroy);
        Release(display_, wl_display_disconnect);
    }

    // Every output's corners again, once one came, went or moved.
    void PlaceCorners()
    {
        if (!watch_)
            return; // not yet connected: Connect places them
        for (auto& panel : panels_)
            MakeCorners(*panel, panels_, shell_);
        wl_display_flush(display_);
    }

    void Global(uint32_t name, const char* interface, uint32_t version)
    {
        if (std::strcmp(interface, wl_compositor_interface.name) == 0)
            shell_.compositor = static_cast<wl_compositor*>(
                wl_registry_bind(registry_, name, &wl_compositor_interface, COMPOSITOR_VERSION));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            shell_.shm = static_cast<wl_shm*>(wl_registry_bind(registry_, name, &wl_shm_interface, SHM_VERSION));
        else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
            shell_.shell = static_cast<zwlr_layer_shell_v1*>(
                wl_registry_bind(registry_, name, &zwlr_layer_shell_v1_interface, LAYER_SHELL_VERSION));
        else if (std::strcmp(interface, zwlr_output_power_manager_v1_interface.name) == 0)
            powerManager_ = static_cast<zwlr_output_power_manager_v1*>(
                wl_registry_bind(registry_, name, &zwlr_output_power_manager_v1_interface, OUTPUT_POWER_VERSION));
        else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0)
            BindXdgOutputs(name);
        else if (!pointer_.HasSeat() && std::strcmp(interface, wl_seat_interface.name) == 0)
            pointer_.BindSeat(registry_, name);
        else if (std::strcmp(interface, wl_output_interface.name) == 0)
            AddOutput(name, version);
    }

    void BindXdgOutputs(uint32_t name)
    {
        xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry_, name, &zxdg_output_manager_v1_interface, XDG_OUTPUT_VERSION));
        for (auto& panel : panels_)
            DescribeOutput(*panel, xdgOutputs_);
    }

    // An output plugged in later gets its cover while dark, and its corners
    // once it says where it lies.
    void AddOutput(uint32_t name, uint32_t version)
    {
        auto panel = std::make_unique<Panel>();
        panel->placed = [this] { PlaceCorners(); };
        BindOutput(*panel, registry_, name, version);
        DescribeOutput(*panel, xdgOutputs_);
        if (watch_ && Covered())
            CoverPanel(*panel, panels_, shell_, lockHeld_);
        if (watch_)
            DimPanel(*panel, dimStep_, shell_);
        panels_.push_back(std::move(panel));
    }

    void GlobalRemoved(uint32_t name)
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

    static LayerSurfaces& Of(void* data) { return *static_cast<LayerSurfaces*>(data); }
    static void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t version)
    {
        Of(data).Global(name, interface, version);
    }
    static void OnGlobalRemove(void* data, wl_registry*, uint32_t name) { Of(data).GlobalRemoved(name); }

    static constexpr wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemove};

    CornerWatcher watcher_;
    bool dark_ = false;
    bool lockHeld_ = false; // kept across connections: the lock's, not the compositor's
    int dimStep_ = 0;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    LayerShell shell_;
    Panels panels_;
    CornerPointer pointer_{panels_, watcher_};
    zwlr_output_power_manager_v1* powerManager_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    int watch_ = 0;
};

LayerSurfaces surfaces;

} // namespace

void ShowLayerSurfaces(CornerWatcher watcher) { surfaces.Show(std::move(watcher)); }

void ShowWaylandCover(bool dark) { surfaces.Dark(dark); }

void HoldWaylandCoverForLock(bool held) { surfaces.HoldForLock(held); }

bool CanPowerOffWaylandOutputs() { return surfaces.CanPowerOff(); }

void PowerWaylandOutputs(bool on) { surfaces.SetPower(on); }

bool CanDimWaylandOutputs() { return surfaces.CanDim(); }

void DimWaylandOutputs(int step) { surfaces.Dim(step); }
