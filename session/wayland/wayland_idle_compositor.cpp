// SPDX-License-Identifier: MIT
// IdleCompositor on libwayland-client: one connection of its own to the
// session's compositor, the first seat, and one idle timeout on it through
// ext-idle-notify-v1 where offered, else KDE's org_kde_kwin_idle. The
// protocols' code is generated at build time from the XML Debian ships.
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "session/idle_compositor.h"
#include "wayland_release.h"

namespace {

// Connects to the compositor, asks for one idle timeout and turns its events into a queue of
// IdleNews. Connect must succeed before there is a descriptor to poll; the caller then runs
// Receive when that descriptor is readable, and the listeners called inside it fill the queue it
// hands back. Disconnect undoes whatever part of this was reached and serves the failed Connect
// and the destructor too.
constexpr uint32_t SEAT_VERSION = 1;

class WaylandIdle final : public IdleCompositor {
public:
    ~WaylandIdle() override { Disconnect(); }

    // Returns true only with a timeout asked for and flushed; on failure `why` is filled and
    // nothing stays open.
    bool Connect(int idleMs, std::string* why) override
    {
        display_ = wl_display_connect(nullptr);
        if (!display_) {
            *why = "the Wayland display " + DisplayName() + " cannot be reached";
            return false;
        }
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &REGISTRY_LISTENER, this);
        // The globals are announced during this round trip, so seat_ and the notifiers are settled
        // once it returns.
        if (wl_display_roundtrip(display_) < 0) {
            *why = "the Wayland display " + DisplayName() + " closed the connection";
        } else if (!seat_) {
            *why = "the compositor offers no seat";
        } else if (AskIdle(static_cast<uint32_t>(idleMs)) && wl_display_flush(display_) >= 0) {
            return true;
        } else {
            *why = "the compositor offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle";
        }
        Disconnect();
        return false;
    }

    std::string Protocol() const override { return protocol_; }

    // Without a connection this is -1, which poll ignores.
    int Fd() const override { return display_ ? wl_display_get_fd(display_) : -1; }

    std::vector<IdleNews> Receive() override
    {
        if (!display_)
            return {};
        // prepare_read refuses while events are still queued, so they are dispatched until the
        // queue is empty; only then may the socket be read.
        while (wl_display_prepare_read(display_) != 0)
            wl_display_dispatch_pending(display_);
        // Lost is added after the news already gathered, so the caller still gets what came before
        // the break.
        if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
            news_.push_back(IdleNews::Lost);
        std::vector<IdleNews> said;
        // The swap leaves news_ empty, so no event is told twice.
        said.swap(news_);
        return said;
    }

    void Disconnect() override
    {
        // What was made from an object goes before it, and the display last, since the others live
        // on its connection. Release skips null, so a half-made connection or a second call does
        // no harm.
        Release(extNotification_, ext_idle_notification_v1_destroy);
        Release(kdeTimeout_, org_kde_kwin_idle_timeout_release);
        Release(extNotifier_, ext_idle_notifier_v1_destroy);
        Release(kdeIdle_, org_kde_kwin_idle_destroy);
        Release(seat_, wl_seat_destroy);
        Release(registry_, wl_registry_destroy);
        Release(display_, wl_display_disconnect);
        protocol_.clear();
        news_.clear();
    }

private:
    static std::string DisplayName()
    {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        // libwayland falls back to the same name when the variable is unset, so the message names
        // the socket that was tried.
        return name && *name ? name : "wayland-0";
    }

    bool AskIdle(uint32_t idleMs)
    {
        // Needs seat_ bound already. The ext protocol wins when both are offered; note that the
        // two requests take the seat and the timeout in opposite order.
        if (extNotifier_) {
            extNotification_ = ext_idle_notifier_v1_get_idle_notification(extNotifier_, idleMs, seat_);
            ext_idle_notification_v1_add_listener(extNotification_, &EXT_LISTENER, this);
            protocol_ = "ext_idle_notifier_v1";
            return true;
        }
        if (kdeIdle_) {
            kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, idleMs);
            org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &KDE_LISTENER, this);
            protocol_ = "org_kde_kwin_idle";
            return true;
        }
        return false;
    }

    void Global(uint32_t name, const char* interface)
    {
        // Once a seat is held, a further one matches none of the branches and is left unbound.
        if (!seat_ && std::strcmp(interface, wl_seat_interface.name) == 0)
            seat_ = static_cast<wl_seat*>(wl_registry_bind(registry_, name, &wl_seat_interface, SEAT_VERSION));
        else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
            extNotifier_ = static_cast<ext_idle_notifier_v1*>(
                wl_registry_bind(registry_, name, &ext_idle_notifier_v1_interface, 1));
        else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
            kdeIdle_ = static_cast<org_kde_kwin_idle*>(
                wl_registry_bind(registry_, name, &org_kde_kwin_idle_interface, 1));
    }

    static void OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface, uint32_t)
    {
        static_cast<WaylandIdle*>(data)->Global(name, interface);
    }
    static void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
    // Only queues, in order of arrival; nothing calls back into the owner while libwayland is
    // dispatching.
    static void Tell(void* data, IdleNews news) { static_cast<WaylandIdle*>(data)->news_.push_back(news); }
    static void OnExtIdled(void* data, ext_idle_notification_v1*) { Tell(data, IdleNews::Idled); }
    static void OnExtResumed(void* data, ext_idle_notification_v1*) { Tell(data, IdleNews::Resumed); }
    static void OnKdeIdle(void* data, org_kde_kwin_idle_timeout*) { Tell(data, IdleNews::Idled); }
    static void OnKdeResumed(void* data, org_kde_kwin_idle_timeout*) { Tell(data, IdleNews::Resumed); }

    static constexpr wl_registry_listener REGISTRY_LISTENER = {OnGlobal, OnGlobalRemove};
    static constexpr ext_idle_notification_v1_listener EXT_LISTENER = {OnExtIdled, OnExtResumed};
    static constexpr org_kde_kwin_idle_timeout_listener KDE_LISTENER = {OnKdeIdle, OnKdeResumed};

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* extNotifier_ = nullptr;
    ext_idle_notification_v1* extNotification_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    std::string protocol_;
    std::vector<IdleNews> news_;
};

} // namespace

std::unique_ptr<IdleCompositor> WaylandIdleCompositor() { return std::make_unique<WaylandIdle>(); }
