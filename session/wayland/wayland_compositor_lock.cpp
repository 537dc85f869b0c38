// SPDX-License-Identifier: MIT
// The compositor's hold on all input on libwayland-client
// (session/compositor_lock.h): each ask is a connection of its own, and a
// round trip after the request tells: a protocol error is the compositor
// saying another client holds it. Local round trips, as the layer surfaces'
// own connection makes.
#include <wayland-client.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "session/compositor_lock.h"
#include "wayland_cover.h"
#include "wayland_release.h"
#include "wlr-input-inhibit-unstable-v1-client-protocol.h"

namespace {

constexpr uint32_t INHIBIT_VERSION = 1;

struct Asked {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    zwlr_input_inhibit_manager_v1* manager = nullptr;
    zwlr_input_inhibitor_v1* inhibitor = nullptr;
    bool sessionLock = false; // ext-session-lock-v1 offered: lockers lock through it
};

// Where lockers lock through the compositor's session lock, the inhibitor is
// nobody's to judge by, and one orvane took would keep the keys from the locker.
constexpr const char* SESSION_LOCK_INTERFACE = "ext_session_lock_manager_v1";

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto& asked = *static_cast<Asked*>(data);
    if (std::strcmp(interface, zwlr_input_inhibit_manager_v1_interface.name) == 0)
        asked.manager = static_cast<zwlr_input_inhibit_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_input_inhibit_manager_v1_interface, INHIBIT_VERSION));
    else if (std::strcmp(interface, SESSION_LOCK_INTERFACE) == 0)
        asked.sessionLock = true;
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemove};

// The compositor's refusal is the answer looked for, not a fault: libwayland
// would print it as an error at every probe that finds the locker's hold.
// Every other message goes to stderr as libwayland's own handler puts it.
void QuietRefusals(const char* format, va_list args)
{
    char line[512];
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (std::strstr(line, zwlr_input_inhibit_manager_v1_interface.name) == nullptr)
        std::vfprintf(stderr, format, args);
}

void Drop(Asked& asked)
{
    Release(asked.inhibitor, zwlr_input_inhibitor_v1_destroy);
    Release(asked.manager, zwlr_input_inhibit_manager_v1_destroy);
    Release(asked.registry, wl_registry_destroy);
    if (asked.display)
        wl_display_roundtrip(asked.display); // the hold given back before the connection goes
    Release(asked.display, wl_display_disconnect);
}

// Asks for the hold on a new connection; Free leaves it held there.
InputHolder Ask(Asked& asked)
{
    static const bool quiet = (wl_log_set_handler_client(QuietRefusals), true);
    (void)quiet;
    asked.display = wl_display_connect(nullptr);
    if (!asked.display)
        return InputHolder::Unknown;
    asked.registry = wl_display_get_registry(asked.display);
    wl_registry_add_listener(asked.registry, &REGISTRY_LISTENER, &asked);
    if (wl_display_roundtrip(asked.display) < 0 || !asked.manager || asked.sessionLock)
        return InputHolder::Unknown;
    asked.inhibitor = zwlr_input_inhibit_manager_v1_get_inhibitor(asked.manager);
    if (wl_display_roundtrip(asked.display) >= 0)
        return InputHolder::Free;
    const bool refused = wl_display_get_error(asked.display) == EPROTO;
    Drop(asked); // the compositor ended the connection
    return refused ? InputHolder::Other : InputHolder::Unknown;
}

class WaylandLock final : public CompositorLock {
public:
    ~WaylandLock() override { Drop(held_); }

    InputHolder Probe() override
    {
        if (held_.inhibitor)
            return InputHolder::Free; // ours
        Asked asked;
        const InputHolder holder = Ask(asked);
        Drop(asked);
        return holder;
    }

    InputHolder Hold(bool hold) override
    {
        if (!hold) {
            Drop(held_);
            return InputHolder::Free;
        }
        if (held_.inhibitor)
            return InputHolder::Free;
        const InputHolder holder = Ask(held_);
        if (holder != InputHolder::Free)
            Drop(held_);
        return holder;
    }

    void Cover(bool held) override { HoldWaylandCoverForLock(held); }

private:
    Asked held_; // orvane's own hold, while it has one
};

} // namespace

std::unique_ptr<CompositorLock> WaylandCompositorLock() { return std::make_unique<WaylandLock>(); }
