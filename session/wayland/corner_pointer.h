// SPDX-License-Identifier: MIT
// The seat's pointer over the saver's surfaces: its enter and leave of a
// corner are told to the watcher, and over a cover it is hidden and a move
// out of the blank corner is told as out of both.
#pragma once

#include <wayland-client.h>

#include "layer_surfaces.h"
#include "panel.h"

class CornerPointer {
public:
    // Both outlive it.
    CornerPointer(const Panels& panels, const CornerWatcher& watcher) : panels_(panels), watcher_(watcher) {}

    // The seat's capabilities, told at first and at each change: its
    // pointer is taken while it has one.
    void Seat(wl_seat* seat, uint32_t capabilities);
    // The pointer goes; the seat is the connection's.
    void Drop();

private:
    void Pointer(wl_surface* surface, bool entered, uint32_t serial, double x, double y);
    bool IsCover(wl_surface* surface) const;
    void Moved(double x, double y);

    static CornerPointer& Of(void* data) { return *static_cast<CornerPointer*>(data); }
    static void OnEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    static void OnLeave(void* data, wl_pointer*, uint32_t serial, wl_surface* surface);
    static void OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y);
    static void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}

    static const wl_pointer_listener POINTER_LISTENER;

    const Panels& panels_;
    const CornerWatcher& watcher_;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_surface* focus_ = nullptr; // what the pointer is over, when ours
    bool leftCover_ = false;      // the surface the pointer last left was a cover
};
