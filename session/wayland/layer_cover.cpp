// SPDX-License-Identifier: MIT
// The Wayland cover (session/wayland_cover.h) on libwayland-client: a
// connection of its own, made at the first dark screen and watched on the
// library's loop; per output a surface in the overlay layer, anchored to all
// four edges (the compositor sizes it to the output), ignoring other
// surfaces' zones, without keyboard, filled with one black shared-memory
// buffer of the size the compositor configures. Lit, the surfaces go.
#include "layer_cover.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/saver_loop.h"
#include "session/wayland_cover.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"

namespace {

// Keeps each output black while asked to. The two entry points at the end go to one static object,
// which connects when darkness is first asked for and then reacts to compositor events. A surface
// is painted in two steps: Cover commits it empty, and the compositor's configure event brings the
// size for which Configured makes and attaches a buffer. Outputs come and go through the registry
// events. Losing the connection or being disabled clears all state, so a later dark request starts
// afresh.
constexpr uint32_t COMPOSITOR_VERSION = 1;
constexpr uint32_t SHM_VERSION = 1;
constexpr uint32_t OUTPUT_VERSION = 1;
constexpr uint32_t LAYER_SHELL_VERSION = 1;
constexpr uint32_t ALL_EDGES = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
// In the layer shell protocol, -1 stretches the surface under bars and docks instead of moving it
// clear of the space they reserve.
constexpr int32_t IGNORE_OTHER_ZONES = -1;
constexpr int BYTES_PER_PIXEL = 4;

// One output and, while dark, its black surface.
struct Panel {
    // The registry's number for the output; a removal event carries nothing else, so GlobalRemoved
    // finds the panel by it.
    uint32_t name = 0;
    wl_output* output = nullptr;
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    wl_buffer* buffer = nullptr;
};

// Outside Connect and Disconnect, a non-null display_ means that the compositor, shm and shell
// globals were all bound, so Cover and BlackBuffer use them unchecked.
class LayerCover {
public:
    void Enable(bool enabled)
    {
        enabled_ = enabled;
        if (!enabled)
            Disconnect();
    }

    void Show(bool dark)
    {
        // Only a dark request may connect. A lit request without a connection has nothing to
        // uncover, and a failed Connect leaves the next dark request to try again.
        if (!enabled_ || (dark && !display_ && !Connect()) || !display_)
            return;
        for (auto& panel : panels_)
            dark ? Cover(*panel) : Uncover(*panel);
        // Set after the loop, and so after Connect: outputs announced during the first round trip
        // are covered by the loop above, when the shell is sure to be bound.
        dark_ = dark;
        wl_display_flush(display_);
    }

private:
    bool Connect()
    {
        display_ = wl_display_connect(nullptr);
        if (!display_)
            return false;
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &REGISTRY_LISTENER, this);
        // The round trip delivers the registry's globals to Global before it returns, so a global
        // still null here is one the compositor does not offer.
        if (wl_display_roundtrip(display_) < 0 || !compositor_ || !shm_ || !shell_) {
            Disconnect();
            return false;
        }
        watch_ = saverloop::Watch(wl_display_get_fd(display_), POLLIN, [this](short) { Read(); });
        return true;
    }

    void Read()
    {
        // prepare_read refuses while events are still queued, so these are dispatched first; once
        // it succeeds, read_events must follow to end the announced read.
        while (wl_display_prepare_read(display_) != 0)
            wl_display_dispatch_pending(display_);
        if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
            Disconnect(); // the compositor went, and its surfaces with it
        else
            wl_display_flush(display_);
    }

    // Works from any half-made state, as each step checks for null. The watch goes before the
    // display closes its descriptor, and the display goes last because every other object is
    // destroyed through it.
    void Disconnect()
    {
        if (watch_)
            saverloop::Unwatch(watch_);
        watch_ = 0;
        for (auto& panel : panels_)
            Drop(*panel);
        panels_.clear();
        if (shell_)
            zwlr_layer_shell_v1_destroy(shell_);
        if (shm_)
            wl_shm_destroy(shm_);
        if (compositor_)
            wl_compositor_destroy(compositor_);
        if (registry_)
            wl_registry_destroy(registry_);
        if (display_)
            wl_display_disconnect(display_);
        shell_ = nullptr;
        shm_ = nullptr;
        compositor_ = nullptr;
        registry_ = nullptr;
        display_ = nullptr;
        dark_ = false;
    }

    void Cover(Panel& panel)
    {
        // Already covered: a repeated dark request keeps the surface and its buffer.
        if (panel.surface)
            return;
        panel.surface = wl_compositor_create_surface(compositor_);
        panel.layer = zwlr_layer_shell_v1_get_layer_surface(shell_, panel.surface, panel.output,
                                                            ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "tessmir");
        zwlr_layer_surface_v1_add_listener(panel.layer, &LAYER_LISTENER, &panel);
        zwlr_layer_surface_v1_set_anchor(panel.layer, ALL_EDGES);
        zwlr_layer_surface_v1_set_exclusive_zone(panel.layer, IGNORE_OTHER_ZONES);
        zwlr_layer_surface_v1_set_keyboard_interactivity(panel.layer, 0);
        // Zero leaves both sides to the compositor, which the protocol allows only with opposite
        // edges anchored, as they are here.
        zwlr_layer_surface_v1_set_size(panel.layer, 0, 0);
        // This commit has no buffer on purpose: it asks for the first configure, and attaching one
        // before that is acknowledged is a protocol error.
        wl_surface_commit(panel.surface);
    }

    // The role object goes before its surface, as the protocol wants. The nulls make a second call
    // harmless and let Cover build the surface anew.
    static void Uncover(Panel& panel)
    {
        if (panel.buffer)
            wl_buffer_destroy(panel.buffer);
        if (panel.layer)
            zwlr_layer_surface_v1_destroy(panel.layer);
        if (panel.surface)
            wl_surface_destroy(panel.surface);
        panel.buffer = nullptr;
        panel.layer = nullptr;
        panel.surface = nullptr;
    }

    static void Drop(Panel& panel)
    {
        Uncover(panel);
        // At the bound version 1 an output has no release request, so only the client's side is
        // destroyed.
        wl_output_destroy(panel.output);
    }

    // A black buffer: a fresh shared file reads as zeros, black in XRGB.
    wl_buffer* BlackBuffer(int32_t width, int32_t height)
    {
        // For 1920 by 1080, the stride is 1920 * 4 = 7680 bytes and the size 7680 * 1080 =
        // 8294400.
        const int32_t stride = width * BYTES_PER_PIXEL;
        const int32_t size = stride * height;
        const int fd = memfd_create("tessmir-cover", MFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        wl_buffer* buffer = nullptr;
        if (ftruncate(fd, size) == 0) {
            wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, size);
            buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
            // The buffer keeps the pool's memory alive, so the pool can go at once; the descriptor
            // can be closed too, since libwayland queued a duplicate of it.
            wl_shm_pool_destroy(pool);
        }
        close(fd);
        return buffer;
    }

    void Configured(Panel& panel, uint32_t serial, uint32_t width, uint32_t height)
    {
        // The acknowledgement must precede the commit that answers this configure.
        zwlr_layer_surface_v1_ack_configure(panel.layer, serial);
        if (width == 0 || height == 0 || width > 32768 || height > 32768)
            return; // not a size an output has
        if (panel.buffer)
            wl_buffer_destroy(panel.buffer);
        panel.buffer = BlackBuffer(static_cast<int32_t>(width), static_cast<int32_t>(height));
        if (!panel.buffer)
            return;
        wl_surface_attach(panel.surface, panel.buffer, 0, 0);
        wl_surface_damage(panel.surface, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
        wl_surface_commit(panel.surface);
    }

    void Global(uint32_t name, const char* interface)
    {
        if (std::strcmp(interface, wl_compositor_interface.name) == 0)
            compositor_ = static_cast<wl_compositor*>(
                wl_registry_bind(registry_, name, &wl_compositor_interface, COMPOSITOR_VERSION));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            shm_ = static_cast<wl_shm*>(wl_registry_bind(registry_, name, &wl_shm_interface, SHM_VERSION));
        else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
            shell_ = static_cast<zwlr_layer_shell_v1*>(
                wl_registry_bind(registry_, name, &zwlr_layer_shell_v1_interface, LAYER_SHELL_VERSION));
        else if (std::strcmp(interface, wl_output_interface.name) == 0)
            AddOutput(name);
    }

    // An output plugged in while dark is covered at once.
    void AddOutput(uint32_t name)
    {
        auto panel = std::make_unique<Panel>();
        panel->name = name;
        panel->output =
            static_cast<wl_output*>(wl_registry_bind(registry_, name, &wl_output_interface, OUTPUT_VERSION));
        // dark_ is true only after a completed Show, so the shell is bound by now. Read flushes
        // the new surface's requests.
        if (dark_)
            Cover(*panel);
        panels_.push_back(std::move(panel));
    }

    void GlobalRemoved(uint32_t name)
    {
        for (auto it = panels_.begin(); it != panels_.end(); ++it) {
            if ((*it)->name == name) {
                Drop(**it);
                // Erasing invalidates the iterator, hence the return; a number that belongs to no
                // output matches nothing and is ignored.
                panels_.erase(it);
                return;
            }
        }
    }

    static void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t)
    {
        static_cast<LayerCover*>(data)->Global(name, interface);
    }
    static void OnGlobalRemove(void* data, wl_registry*, uint32_t name)
    {
        static_cast<LayerCover*>(data)->GlobalRemoved(name);
    }
    // Defined below the cover object, because its data is the Panel and the LayerCover has to be
    // reached through that object.
    static void OnConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height);
    static void OnClosed(void* data, zwlr_layer_surface_v1*) { Uncover(*static_cast<Panel*>(data)); }

    static constexpr wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemove};
    static constexpr zwlr_layer_surface_v1_listener LAYER_LISTENER = {OnConfigure, OnClosed};

    bool enabled_ = false;
    bool dark_ = false;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* shell_ = nullptr;
    // Held by pointer so that a Panel's address, which its layer listener keeps as data, survives
    // the vector's growth and erasures.
    std::vector<std::unique_ptr<Panel>> panels_;
    // 0 while nothing is watched.
    int watch_ = 0;
};

LayerCover cover;

void LayerCover::OnConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height)
{
    cover.Configured(*static_cast<Panel*>(data), serial, width, height);
}

} // namespace

void EnableWaylandCover(bool enabled) { cover.Enable(enabled); }

void ShowWaylandCover(bool dark) { cover.Show(dark); }
