// SPDX-License-Identifier: MIT
// The saver's one connection to the session's compositor, shared by its idle
// news (wayland_idle_compositor.cpp) and its surfaces (layer_surfaces.cpp):
// one registry, each global bound once, everything that came read and
// dispatched in one place. The first user opens it, the last one's leaving
// closes it, so each user's objects go before the display does.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "layer_surface.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

// What the compositor offers; null where it does not.
struct WaylandGlobals {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr; // the first
    LayerShell shell;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    zwlr_output_power_manager_v1* powerManager = nullptr;
    ext_idle_notifier_v1* extIdle = nullptr;
    org_kde_kwin_idle* kdeIdle = nullptr;
};

// The outputs and the seat's capabilities, for the one user that binds the
// outputs and takes the pointer (the surfaces).
struct WaylandWatcher {
    std::function<void(uint32_t name, uint32_t version)> outputAdded;
    std::function<void(uint32_t name)> outputRemoved;
    std::function<void(uint32_t capabilities)> seatCapabilities;
};

// Opens the connection, or joins it; null, *why set to a plain reason, when
// the display cannot be reached or has closed it.
const WaylandGlobals* OpenWayland(std::string* why);
// One user leaves.
void CloseWayland();
// The outputs there and the seat's capabilities are told at once, later
// ones as they come; an empty watcher hears nothing.
void WatchWayland(WaylandWatcher watcher);
// The descriptor the library's loop watches; -1 when closed.
int WaylandFd();
// Reads what came, dispatches it and sends the requests it led to; false
// once the connection went.
bool ReadWayland();
// Sends the requests made; false when they could not be written.
bool FlushWayland();
