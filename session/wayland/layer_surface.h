// SPDX-License-Identifier: MIT
// One surface of the layer shell, in the overlay layer, ignoring other
// surfaces' zones and without keyboard, filled with one pixel in a buffer of
// the size the compositor configures.
#pragma once

#include <wayland-client.h>

#include <cstdint>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"

// The globals a layer surface is made of.
struct LayerShell {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    zwlr_layer_shell_v1* shell = nullptr;
};

// One surface of the layer shell and its buffer.
struct Layer {
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* role = nullptr;
    wl_buffer* buffer = nullptr;
    wl_shm* shm = nullptr; // where its buffers come from
    uint32_t format = WL_SHM_FORMAT_XRGB8888;
    uint32_t pixel = 0; // every pixel of its buffer
    uint32_t width = 0;
    uint32_t height = 0;
    bool keyboard = false; // it takes the keyboard from every window while shown
};

// A side of 0 takes the size the anchors give; without input, the pointer
// reaches what lies beneath.
void MakeLayer(Layer& layer, const LayerShell& shell, wl_output* output, uint32_t anchor, uint32_t side,
               uint32_t format, const char* name, bool input = true);
void DropLayer(Layer& layer);
// Whether a shown layer takes the keyboard, from its next commit on.
void TakeKeyboard(Layer& layer, bool take);
// A buffer of the layer's size and pixel in place of the last.
void PaintLayer(Layer& layer);
