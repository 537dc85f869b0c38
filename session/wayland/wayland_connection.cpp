// SPDX-License-Identifier: MIT
// The saver's one connection to the compositor (wayland_connection.h). Only
// the first round trip and ReadWayland dispatch, and each dispatches all it
// read, so no event waits in the queue while the loop sleeps on the socket.
#include "wayland_connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wayland_release.h"

namespace {

// Version 1 of each global, so no bind needs comparing with the version advertised: whatever is
// offered has at least that one. Events added in later versions don't come, which SEAT_LISTENER
// counts on.
constexpr uint32_t SEAT_VERSION = 1;
constexpr uint32_t COMPOSITOR_VERSION = 1;
constexpr uint32_t SHM_VERSION = 1;
constexpr uint32_t LAYER_SHELL_VERSION = 1;
constexpr uint32_t OUTPUT_POWER_VERSION = 1;
constexpr uint32_t XDG_OUTPUT_VERSION = 1;
constexpr uint32_t IDLE_VERSION = 1;

// Outputs are only noted here, not bound; the list lets WatchWayland tell them to a watcher that
// comes after the registry announced them.
struct OutputGlobal {
    uint32_t name;
    uint32_t version;
};

WaylandGlobals globals;
std::vector<OutputGlobal>& outputs = *new std::vector<OutputGlobal>; // outlives exit, the loop's
uint32_t seatCapabilities = 0;
WaylandWatcher& watcher = *new WaylandWatcher; // outlives exit, the loop's
int users = 0;

std::string DisplayName()
{
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

// First come, first kept: a second global of the same interface leaves the bound one alone.
template <typename T> void Bind(T*& global, uint32_t name, const wl_interface& interface, uint32_t version)
{
    if (!global)
        global = static_cast<T*>(wl_registry_bind(globals.registry, name, &interface, version));
}

void OnCapabilities(void*, wl_seat*, uint32_t capabilities)
{
    seatCapabilities = capabilities;
    if (watcher.seatCapabilities)
        watcher.seatCapabilities(capabilities);
}

// The empty slot is the seat's name event, which came with version 2; raising SEAT_VERSION needs a
// handler there, since libwayland aborts on a null one.
constexpr wl_seat_listener SEAT_LISTENER = {OnCapabilities, nullptr};

void BindSeat(uint32_t name)
{
    if (globals.seat)
        return;
    Bind(globals.seat, name, wl_seat_interface, SEAT_VERSION);
    wl_seat_add_listener(globals.seat, &SEAT_LISTENER, nullptr);
}

void AddOutput(uint32_t name, uint32_t version)
{
    outputs.push_back({name, version});
    if (watcher.outputAdded)
        watcher.outputAdded(name, version);
}

void OnGlobal(void*, wl_registry*, uint32_t name, const char* interface, uint32_t version)
{
    const auto is = [interface](const wl_interface& offered) { return std::strcmp(interface, offered.name) == 0; };
    if (is(wl_output_interface))
        AddOutput(name, version);
    else if (is(wl_seat_interface))
        BindSeat(name);
    else if (is(wl_compositor_interface))
        Bind(globals.shell.compositor, name, wl_compositor_interface, COMPOSITOR_VERSION);
    else if (is(wl_shm_interface))
        Bind(globals.shell.shm, name, wl_shm_interface, SHM_VERSION);
    else if (is(zwlr_layer_shell_v1_interface))
        Bind(globals.shell.shell, name, zwlr_layer_shell_v1_interface, LAYER_SHELL_VERSION);
    else if (is(zxdg_output_manager_v1_interface))
        Bind(globals.xdgOutputs, name, zxdg_output_manager_v1_interface, XDG_OUTPUT_VERSION);
    else if (is(zwlr_output_power_manager_v1_interface))
        Bind(globals.powerManager, name, zwlr_output_power_manager_v1_interface, OUTPUT_POWER_VERSION);
    else if (is(ext_idle_notifier_v1_interface))
        Bind(globals.extIdle, name, ext_idle_notifier_v1_interface, IDLE_VERSION);
    else if (is(org_kde_kwin_idle_interface))
        Bind(globals.kdeIdle, name, org_kde_kwin_idle_interface, IDLE_VERSION);
}

void OnGlobalRemove(void*, wl_registry*, uint32_t name)
{
    const auto gone = std::find_if(outputs.begin(), outputs.end(), [name](OutputGlobal o) { return o.name == name; });
    if (gone == outputs.end())
        return;
    outputs.erase(gone);
    if (watcher.outputRemoved)
        watcher.outputRemoved(name);
}

constexpr wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemove};

// Runs only with no user left: from the last CloseWayland, or from an open that failed. Proxies go
// before the display, which they need for their destroy requests. The output names are cleared
// because they belong to this registry; the next connection announces its own.
void Drop()
{
    Release(globals.kdeIdle, org_kde_kwin_idle_destroy);
    Release(globals.extIdle, ext_idle_notifier_v1_destroy);
    Release(globals.powerManager, zwlr_output_power_manager_v1_destroy);
    Release(globals.xdgOutputs, zxdg_output_manager_v1_destroy);
    Release(globals.shell.shell, zwlr_layer_shell_v1_destroy);
    Release(globals.shell.shm, wl_shm_destroy);
    Release(globals.shell.compositor, wl_compositor_destroy);
    Release(globals.seat, wl_seat_destroy);
    Release(globals.registry, wl_registry_destroy);
    Release(globals.display, wl_display_disconnect);
    outputs.clear();
    seatCapabilities = 0;
    watcher = {};
}

} // namespace

// Joins a healthy connection, refuses a broken one that still has users, and otherwise connects.
// With two users on a broken connection, a third gets null and the count stays 2; only after both
// have left does the next call connect anew, so no user's proxies lose their display. A null
// return takes no use and needs no CloseWayland. `why` must point to a string.
const WaylandGlobals* OpenWayland(std::string* why)
{
    if (users > 0 && wl_display_get_error(globals.display) == 0) {
        ++users;
        return &globals;
    }
    if (users > 0) {
        *why = "the Wayland display " + DisplayName() + " closed the connection";
        return nullptr;
    }
    globals.display = wl_display_connect(nullptr);
    if (!globals.display) {
        *why = "the Wayland display " + DisplayName() + " cannot be reached";
        return nullptr;
    }
    globals.registry = wl_display_get_registry(globals.display);
    wl_registry_add_listener(globals.registry, &REGISTRY_LISTENER, nullptr);
    // The globals are all announced before the round trip ends, so the fields are filled on
    // return. The seat's capabilities answer a bind made during it and may come only at a later
    // ReadWayland.
    if (wl_display_roundtrip(globals.display) < 0) {
        *why = "the Wayland display " + DisplayName() + " closed the connection";
        Drop();
        return nullptr;
    }
    wl_display_flush(globals.display); // the globals bound in the round trip
    users = 1;
    return &globals;
}

void CloseWayland()
{
    if (users > 0 && --users == 0)
        Drop();
}

void WatchWayland(WaylandWatcher told)
{
    watcher = std::move(told);
    const std::vector<OutputGlobal> there = outputs;
    for (OutputGlobal output : there)
        if (watcher.outputAdded)
            watcher.outputAdded(output.name, output.version);
    // May tell 0 while the seat's first event is still to come; OnCapabilities tells the real ones
    // then.
    if (globals.seat && watcher.seatCapabilities)
        watcher.seatCapabilities(seatCapabilities);
}

int WaylandFd() { return globals.display ? wl_display_get_fd(globals.display) : -1; }

bool ReadWayland()
{
    wl_display* display = globals.display;
    if (!display)
        return false;
    // A read can be prepared only on an empty queue, so events left there are dispatched first. A
    // failure in this loop holds no read intent, and wl_display_read_events gives its own up
    // either way, so no return needs wl_display_cancel_read.
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            return false;
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
        return false;
    wl_display_flush(display); // a full socket takes the rest at the next flush
    return true;
}

// A full socket (EAGAIN) counts as false too, so false alone does not mean the connection went.
bool FlushWayland() { return globals.display && wl_display_flush(globals.display) >= 0; }
