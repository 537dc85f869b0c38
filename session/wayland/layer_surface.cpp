// SPDX-License-Identifier: MIT
// A layer surface (layer_surface.h): made, configured, painted, dropped.
#include "layer_surface.h"

#include "shm_buffer.h"

namespace {

constexpr int32_t IGNORE_OTHER_ZONES = -1;
constexpr uint32_t LARGEST_SIDE = 32768;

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
        PaintLayer(layer);
    } else {
        wl_surface_commit(layer.surface);
    }
}

void OnConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height)
{
    Configured(*static_cast<Layer*>(data), serial, width, height);
}

void OnClosed(void* data, zwlr_layer_surface_v1*) { DropLayer(*static_cast<Layer*>(data)); }

constexpr zwlr_layer_surface_v1_listener LAYER_LISTENER = {OnConfigure, OnClosed};

} // namespace

void MakeLayer(Layer& layer, const LayerShell& shell, wl_output* output, uint32_t anchor, uint32_t side,
               uint32_t format, const char* name, bool input)
{
    layer.format = format;
    layer.shm = shell.shm;
    layer.surface = wl_compositor_create_surface(shell.compositor);
    layer.role = zwlr_layer_shell_v1_get_layer_surface(shell.shell, layer.surface, output,
                                                       ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, name);
    zwlr_layer_surface_v1_add_listener(layer.role, &LAYER_LISTENER, &layer);
    zwlr_layer_surface_v1_set_anchor(layer.role, anchor);
    zwlr_layer_surface_v1_set_exclusive_zone(layer.role, IGNORE_OTHER_ZONES);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer.role, layer.keyboard ? 1 : 0);
    zwlr_layer_surface_v1_set_size(layer.role, side, side);
    if (!input) {
        wl_region* none = wl_compositor_create_region(shell.compositor);
        wl_surface_set_input_region(layer.surface, none);
        wl_region_destroy(none);
    }
    wl_surface_commit(layer.surface);
}

void DropLayer(Layer& layer)
{
    if (layer.buffer)
        wl_buffer_destroy(layer.buffer);
    if (layer.role)
        zwlr_layer_surface_v1_destroy(layer.role);
    if (layer.surface)
        wl_surface_destroy(layer.surface);
    layer = Layer{};
}

void TakeKeyboard(Layer& layer, bool take)
{
    if (!layer.role)
        return;
    layer.keyboard = take;
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer.role, take ? 1 : 0);
    wl_surface_commit(layer.surface);
}

// Each buffer has storage of its own, so the last may go while the
// compositor still shows it.
void PaintLayer(Layer& layer)
{
    if (layer.width == 0)
        return; // not configured yet: painted when it is
    if (layer.buffer)
        wl_buffer_destroy(layer.buffer);
    layer.buffer = FilledBuffer(layer.shm, static_cast<int32_t>(layer.width), static_cast<int32_t>(layer.height),
                                layer.format, layer.pixel);
    if (!layer.buffer)
        return;
    wl_surface_attach(layer.surface, layer.buffer, 0, 0);
    wl_surface_damage(layer.surface, 0, 0, static_cast<int32_t>(layer.width), static_cast<int32_t>(layer.height));
    wl_surface_commit(layer.surface);
}
