// SPDX-License-Identifier: MIT
// The saver's layer-shell surfaces (layer_surfaces.h, session/wayland_cover.h)
// on libwayland-client: a connection of its own, watched on the library's
// loop. Per output, in the overlay layer, ignoring other surfaces' zones and
// without keyboard: two corners, each a transparent buffer of CORNER_PX
// square anchored to the top-right or the bottom-right, whose pointer enter
// and leave are told; and while dark a cover anchored to all four edges (the
// compositor sizes it to the output) and filled with one black buffer of the
// size it configures, the pointer hidden over it. A surface made later in a layer lies above, so the
// corners are made again above a new cover, and a leave from a corner the
// saver itself took away says nothing. During the warning, the dim: a
// surface anchored as the cover, with no input region (the pointer reaches
// the windows and corners beneath), filled with premultiplied black of the
// step's alpha, a new buffer at each step. Where the compositor offers
// wlroots' output power management, the outputs' power too.
#include "layer_surfaces.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/saver_loop.h"
#include "session/warning_dim.h"
#include "session/wayland_cover.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace {

constexpr uint32_t COMPOSITOR_VERSION = 1;
constexpr uint32_t SHM_VERSION = 1;
constexpr uint32_t OUTPUT_VERSION = 2; // its done and scale events
constexpr uint32_t SEAT_VERSION = 1;
constexpr uint32_t LAYER_SHELL_VERSION = 1;
constexpr uint32_t OUTPUT_POWER_VERSION = 1;
constexpr uint32_t XDG_OUTPUT_VERSION = 1;
constexpr uint32_t TOP = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP;
constexpr uint32_t BOTTOM = ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
constexpr uint32_t LEFT = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
constexpr uint32_t RIGHT = ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
constexpr int32_t IGNORE_OTHER_ZONES = -1;
constexpr int BYTES_PER_PIXEL = 4;
constexpr uint32_t CORNER_PX = 2;
constexpr uint32_t LARGEST_SIDE = 32768;
constexpr uint32_t ALPHA_SHIFT = 24;
constexpr uint32_t FULL_ALPHA = 255;
constexpr const char* NAMESPACE = "tessmir";
constexpr const char* DIM_NAMESPACE = "tessmir-warning";

// One surface of the layer shell and its buffer.
struct Layer {
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* role = nullptr;
    wl_buffer* buffer = nullptr;
    uint32_t format = WL_SHM_FORMAT_XRGB8888;
    uint32_t pixel = 0; // every pixel of its buffer
    uint32_t width = 0;
    uint32_t height = 0;
};

// One output, where it lies in the compositor's space (once `known`; from
// xdg-output where offered, since wlroots tells no place in wl_output): its
// corners, while dark its cover, and during the warning its dim.
struct Panel {
    uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    bool known = false;
    bool logical = false; // the place is xdg-output's
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t modeWidth = 0, modeHeight = 0, scale = 1;
    Layer cover;
    Layer dim;
    Layer blankCorner;
    Layer holdCorner;
    zwlr_output_power_v1* power = nullptr;
};

class LayerSurfaces;
extern LayerSurfaces surfaces;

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
        for (auto& panel : panels_) {
            if (!panel->power) {
                panel->power = zwlr_output_power_manager_v1_get_output_power(powerManager_, panel->output);
                zwlr_output_power_v1_add_listener(panel->power, &POWER_LISTENER, panel.get());
            }
            zwlr_output_power_v1_set_mode(panel->power,
                                          on ? ZWLR_OUTPUT_POWER_V1_MODE_ON : ZWLR_OUTPUT_POWER_V1_MODE_OFF);
        }
        wl_display_flush(display_);
    }

    void Dark(bool dark)
    {
        if (!display_ || dark == dark_)
            return;
        dark_ = dark;
        for (auto& panel : panels_)
            dark ? CoverPanel(*panel) : Drop(panel->cover);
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
            DimPanel(*panel);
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
        // The second round trip brings the outputs' places.
        if (wl_display_roundtrip(display_) < 0 || !compositor_ || !shm_ || !shell_ ||
            wl_display_roundtrip(display_) < 0) {
            Disconnect(); // no layer shell: the X cover alone, no corners
            return false;
        }
        watch_ = saverloop::Watch(wl_display_get_fd(display_), POLLIN, [this](short) { Read(); });
        PlaceCorners();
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
        if (pointer_)
            wl_pointer_destroy(pointer_);
        if (seat_)
            wl_seat_destroy(seat_);
        if (powerManager_)
            zwlr_output_power_manager_v1_destroy(powerManager_);
        if (xdgOutputs_)
            zxdg_output_manager_v1_destroy(xdgOutputs_);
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
        pointer_ = nullptr;
        focus_ = nullptr;
        leftCover_ = false;
        dimStep_ = 0;
        powerManager_ = nullptr;
        xdgOutputs_ = nullptr;
        seat_ = nullptr;
        shell_ = nullptr;
        shm_ = nullptr;
        compositor_ = nullptr;
        registry_ = nullptr;
        display_ = nullptr;
        dark_ = false;
    }

    void Make(Layer& layer, wl_output* output, uint32_t anchor, uint32_t side, uint32_t format,
              const char* name = NAMESPACE, bool input = true)
    {
        layer.format = format;
        layer.surface = wl_compositor_create_surface(compositor_);
        layer.role = zwlr_layer_shell_v1_get_layer_surface(shell_, layer.surface, output,
                                                           ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, name);
        zwlr_layer_surface_v1_add_listener(layer.role, &LAYER_LISTENER, &layer);
        zwlr_layer_surface_v1_set_anchor(layer.role, anchor);
        zwlr_layer_surface_v1_set_exclusive_zone(layer.role, IGNORE_OTHER_ZONES);
        zwlr_layer_surface_v1_set_keyboard_interactivity(layer.role, 0);
        zwlr_layer_surface_v1_set_size(layer.role, side, side);
        if (!input) {
            wl_region* none = wl_compositor_create_region(compositor_);
            wl_surface_set_input_region(layer.surface, none);
            wl_region_destroy(none);
        }
        wl_surface_commit(layer.surface);
    }

    static void Drop(Layer& layer)
    {
        if (layer.buffer)
            wl_buffer_destroy(layer.buffer);
        if (layer.role)
            zwlr_layer_surface_v1_destroy(layer.role);
        if (layer.surface)
            wl_surface_destroy(layer.surface);
        layer = Layer{};
    }

    // Transparent corners, input and nothing to see, on an output's outer
    // corners only: one with an output right beside it is a way across, not
    // a corner the pointer can rest in.
    void MakeCorners(Panel& panel)
    {
        Drop(panel.blankCorner);
        Drop(panel.holdCorner);
        if (!panel.known)
            return;
        const int32_t right = panel.x + panel.width;
        const int32_t bottom = panel.y + panel.height - 1;
        if (!OutputAt(right, panel.y))
            Make(panel.blankCorner, panel.output, TOP | RIGHT, CORNER_PX, WL_SHM_FORMAT_ARGB8888);
        if (!OutputAt(right, bottom))
            Make(panel.holdCorner, panel.output, BOTTOM | RIGHT, CORNER_PX, WL_SHM_FORMAT_ARGB8888);
    }

    bool OutputAt(int32_t x, int32_t y) const
    {
        for (const auto& panel : panels_) {
            if (panel->known && x >= panel->x && x < panel->x + panel->width && y >= panel->y &&
                y < panel->y + panel->height)
                return true;
        }
        return false;
    }

    // Every output's corners again, once one came, went or moved.
    void PlaceCorners()
    {
        if (!watch_)
            return; // not yet connected: Connect places them
        for (auto& panel : panels_)
            MakeCorners(*panel);
        wl_display_flush(display_);
    }

    void CoverPanel(Panel& panel)
    {
        if (panel.cover.surface)
            return;
        Make(panel.cover, panel.output, TOP | BOTTOM | LEFT | RIGHT, 0, WL_SHM_FORMAT_XRGB8888);
        MakeCorners(panel); // above the cover
    }

    // Made at the first step, painted afresh at each next; input passes it.
    void DimPanel(Panel& panel)
    {
        if (dimStep_ == 0) {
            Drop(panel.dim);
            return;
        }
        const uint32_t pixel = (FULL_ALPHA * static_cast<uint32_t>(dimStep_) / DIM_STEPS) << ALPHA_SHIFT;
        if (!panel.dim.surface) {
            panel.dim.pixel = pixel; // painted when configured
            Make(panel.dim, panel.output, TOP | BOTTOM | LEFT | RIGHT, 0, WL_SHM_FORMAT_ARGB8888, DIM_NAMESPACE, false);
        } else if (pixel != panel.dim.pixel) {
            panel.dim.pixel = pixel;
            Paint(panel.dim);
        }
    }

    void DropPanel(Panel& panel)
    {
        Drop(panel.cover);
        Drop(panel.dim);
        Drop(panel.blankCorner);
        Drop(panel.holdCorner);
        if (panel.power)
            zwlr_output_power_v1_destroy(panel.power);
        if (panel.xdgOutput)
            zxdg_output_v1_destroy(panel.xdgOutput);
        wl_output_destroy(panel.output);
    }

    // A fresh shared file reads as zeros: black in XRGB, transparent in ARGB;
    // any other pixel is written in.
    wl_buffer* FilledBuffer(int32_t width, int32_t height, uint32_t format, uint32_t pixel)
    {
        const int32_t stride = width * BYTES_PER_PIXEL;
        const int32_t size = stride * height;
        const int fd = memfd_create("tessmir-layer", MFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        wl_buffer* buffer = nullptr;
        if (ftruncate(fd, size) == 0 && Fill(fd, size, pixel)) {
            wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, size);
            buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
            wl_shm_pool_destroy(pool);
        }
        close(fd);
        return buffer;
    }

    static bool Fill(int fd, int32_t size, uint32_t pixel)
    {
        if (pixel == 0)
            return true;
        void* memory = mmap(nullptr, static_cast<size_t>(size), PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED)
            return false;
        std::fill_n(static_cast<uint32_t*>(memory), size / BYTES_PER_PIXEL, pixel);
        munmap(memory, static_cast<size_t>(size));
        return true;
    }

    // A buffer of the layer's size and pixel in place of the last. Each has
    // storage of its own, so the last may go while the compositor still
    // shows it.
    void Paint(Layer& layer)
    {
        if (layer.width == 0)
            return; // not configured yet: painted when it is
        if (layer.buffer)
            wl_buffer_destroy(layer.buffer);
        layer.buffer = FilledBuffer(static_cast<int32_t>(layer.width), static_cast<int32_t>(layer.height), layer.format,
                                    layer.pixel);
        if (!layer.buffer)
            return;
        wl_surface_attach(layer.surface, layer.buffer, 0, 0);
        wl_surface_damage(layer.surface, 0, 0, static_cast<int32_t>(layer.width), static_cast<int32_t>(layer.height));
        wl_surface_commit(layer.surface);
    }

    // A new buffer only for a new size: the compositor configures again at
    // every rearrangement of the output.
    void Configured(Layer& layer, uint32_t serial, uint32_t width, uint32_t height)
    {
        zwlr_layer_surface_v1_ack_configure(layer.role, serial);
        if (width == 0 || height == 0 || width > LARGEST_SIDE || height > LARGEST_SIDE)
            return; // not a size an output has
        if (!layer.buffer || width != layer.width || height != layer.height) {
            layer.width = width;
            layer.height = height;
            Paint(layer);
        } else {
            wl_surface_commit(layer.surface);
        }
    }

    // Only the corners of the moment count: a leave from one taken away says
    // nothing. Over the cover the pointer is hidden, as over the X cover.
    // The pointer crossing from one output's cover to another's has moved; a
    // cover that appears under a resting pointer (whatever it left, it was
    // not a cover) has not.
    void Pointer(wl_surface* surface, bool entered, uint32_t serial, double x, double y)
    {
        focus_ = entered ? surface : nullptr;
        const bool crossed = entered && leftCover_;
        leftCover_ = !entered && IsCover(surface);
        if (!surface || !watcher_)
            return;
        if (crossed)
            Moved(x, y);
        for (auto& panel : panels_) {
            if (entered && surface == panel->cover.surface)
                wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
            const bool blank = surface == panel->blankCorner.surface;
            if (blank || surface == panel->holdCorner.surface) {
                watcher_(!entered ? PointerCorner::Out : blank ? PointerCorner::Blank : PointerCorner::Hold);
                return;
            }
        }
    }

    // The pointer moved over the cover, out of the blank corner: the screen
    // lights at once, as a move over the X cover lights it. The compositor's
    // idle news would say so only after a second without input.
    bool IsCover(wl_surface* surface) const
    {
        for (const auto& panel : panels_)
            if (surface && surface == panel->cover.surface)
                return true;
        return false;
    }

    void Moved(double x, double y)
    {
        for (auto& panel : panels_) {
            const Layer& cover = panel->cover;
            if (focus_ && focus_ == cover.surface && watcher_ && !(x >= cover.width - CORNER_PX && y < CORNER_PX)) {
                watcher_(PointerCorner::Out);
                return;
            }
        }
    }

    void Global(uint32_t name, const char* interface, uint32_t version)
    {
        if (std::strcmp(interface, wl_compositor_interface.name) == 0)
            compositor_ = static_cast<wl_compositor*>(
                wl_registry_bind(registry_, name, &wl_compositor_interface, COMPOSITOR_VERSION));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            shm_ = static_cast<wl_shm*>(wl_registry_bind(registry_, name, &wl_shm_interface, SHM_VERSION));
        else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
            shell_ = static_cast<zwlr_layer_shell_v1*>(
                wl_registry_bind(registry_, name, &zwlr_layer_shell_v1_interface, LAYER_SHELL_VERSION));
        else if (std::strcmp(interface, zwlr_output_power_manager_v1_interface.name) == 0)
            powerManager_ = static_cast<zwlr_output_power_manager_v1*>(
                wl_registry_bind(registry_, name, &zwlr_output_power_manager_v1_interface, OUTPUT_POWER_VERSION));
        else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0)
            BindXdgOutputs(name);
        else if (!seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
            BindSeat(name);
        else if (std::strcmp(interface, wl_output_interface.name) == 0)
            AddOutput(name, version);
    }

    void BindXdgOutputs(uint32_t name)
    {
        xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(
            wl_registry_bind(registry_, name, &zxdg_output_manager_v1_interface, XDG_OUTPUT_VERSION));
        for (auto& panel : panels_)
            DescribeOutput(*panel);
    }

    void BindSeat(uint32_t name)
    {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry_, name, &wl_seat_interface, SEAT_VERSION));
        wl_seat_add_listener(seat_, &SEAT_LISTENER, this);
    }

    void Capabilities(uint32_t capabilities)
    {
        const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
        if (hasPointer && !pointer_) {
            pointer_ = wl_seat_get_pointer(seat_);
            wl_pointer_add_listener(pointer_, &POINTER_LISTENER, this);
        } else if (!hasPointer && pointer_) {
            wl_pointer_destroy(pointer_);
            pointer_ = nullptr;
        }
    }

    // An output plugged in later gets its cover while dark, and its corners
    // once it says where it lies.
    void AddOutput(uint32_t name, uint32_t version)
    {
        auto panel = std::make_unique<Panel>();
        panel->name = name;
        panel->output = static_cast<wl_output*>(
            wl_registry_bind(registry_, name, &wl_output_interface, std::min(version, OUTPUT_VERSION)));
        wl_output_add_listener(panel->output, &OUTPUT_LISTENER, panel.get());
        DescribeOutput(*panel);
        if (watch_ && dark_)
            CoverPanel(*panel);
        if (watch_)
            DimPanel(*panel);
        panels_.push_back(std::move(panel));
    }

    void DescribeOutput(Panel& panel)
    {
        if (!xdgOutputs_ || panel.xdgOutput)
            return;
        panel.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, panel.output);
        zxdg_output_v1_add_listener(panel.xdgOutput, &XDG_OUTPUT_LISTENER, &panel);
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
    static Panel& PanelOf(void* data) { return *static_cast<Panel*>(data); }
    static void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char*,
                           const char*, int32_t)
    {
        if (PanelOf(data).logical)
            return;
        PanelOf(data).x = x;
        PanelOf(data).y = y;
    }
    static void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
    {
        if ((flags & WL_OUTPUT_MODE_CURRENT) == 0)
            return;
        PanelOf(data).modeWidth = width;
        PanelOf(data).modeHeight = height;
    }
    static void OnDone(void* data, wl_output*)
    {
        Panel& panel = PanelOf(data);
        if (!panel.logical) {
            panel.width = panel.modeWidth / panel.scale;
            panel.height = panel.modeHeight / panel.scale;
        }
        panel.known = panel.width > 0 && panel.height > 0;
        surfaces.PlaceCorners();
    }
    static void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y)
    {
        PanelOf(data).logical = true;
        PanelOf(data).x = x;
        PanelOf(data).y = y;
    }
    static void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height)
    {
        PanelOf(data).logical = true;
        PanelOf(data).width = width;
        PanelOf(data).height = height;
    }
    static void OnXdgDone(void* data, zxdg_output_v1*)
    {
        PanelOf(data).known = PanelOf(data).width > 0 && PanelOf(data).height > 0;
        surfaces.PlaceCorners();
    }
    static void OnScale(void* data, wl_output*, int32_t factor) { PanelOf(data).scale = factor > 0 ? factor : 1; }
    static void OnGlobalRemove(void* data, wl_registry*, uint32_t name) { Of(data).GlobalRemoved(name); }
    static void OnCapabilities(void* data, wl_seat*, uint32_t capabilities) { Of(data).Capabilities(capabilities); }
    static void OnEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
    {
        Of(data).Pointer(surface, true, serial, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void OnLeave(void* data, wl_pointer*, uint32_t serial, wl_surface* surface)
    {
        Of(data).Pointer(surface, false, serial, 0, 0);
    }
    static void OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
    {
        Of(data).Moved(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void OnConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height);
    static void OnClosed(void* data, zwlr_layer_surface_v1*) { Drop(*static_cast<Layer*>(data)); }
    static void OnPowerMode(void*, zwlr_output_power_v1*, uint32_t) {}
    // Another client has the output's power, or the output went: asked afresh next time.
    static void OnPowerFailed(void* data, zwlr_output_power_v1* power)
    {
        zwlr_output_power_v1_destroy(power);
        static_cast<Panel*>(data)->power = nullptr;
    }

    static constexpr wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemove};
    static constexpr wl_output_listener OUTPUT_LISTENER = {OnGeometry, OnMode, OnDone, OnScale, nullptr, nullptr};
    static constexpr zxdg_output_v1_listener XDG_OUTPUT_LISTENER = {OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                                                    nullptr, nullptr};
    static constexpr wl_seat_listener SEAT_LISTENER = {OnCapabilities, nullptr};
    // A version 1 seat sends none of the later pointer events.
    static constexpr wl_pointer_listener POINTER_LISTENER = {OnEnter, OnLeave, OnMotion, OnButton, OnAxis,
                                                             nullptr, nullptr, nullptr,  nullptr,  nullptr};
    static constexpr zwlr_layer_surface_v1_listener LAYER_LISTENER = {OnConfigure, OnClosed};
    static constexpr zwlr_output_power_v1_listener POWER_LISTENER = {OnPowerMode, OnPowerFailed};

    CornerWatcher watcher_;
    bool dark_ = false;
    int dimStep_ = 0;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* shell_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_surface* focus_ = nullptr; // what the pointer is over, when ours
    bool leftCover_ = false;      // the surface the pointer last left was a cover
    zwlr_output_power_manager_v1* powerManager_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    std::vector<std::unique_ptr<Panel>> panels_;
    int watch_ = 0;
};

LayerSurfaces surfaces;

void LayerSurfaces::OnConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height)
{
    surfaces.Configured(*static_cast<Layer*>(data), serial, width, height);
}

} // namespace

void ShowLayerSurfaces(CornerWatcher watcher) { surfaces.Show(std::move(watcher)); }

void ShowWaylandCover(bool dark) { surfaces.Dark(dark); }

bool CanPowerOffWaylandOutputs() { return surfaces.CanPowerOff(); }

void PowerWaylandOutputs(bool on) { surfaces.SetPower(on); }

bool CanDimWaylandOutputs() { return surfaces.CanDim(); }

void DimWaylandOutputs(int step) { surfaces.Dim(step); }
