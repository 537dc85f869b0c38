// SPDX-License-Identifier: MIT
// IdleCompositor on libwayland-client: the saver's connection to the
// session's compositor (wayland_connection.h), its first seat, and one idle
// timeout on it through ext-idle-notify-v1 where offered, else KDE's
// org_kde_kwin_idle. The protocols' code is generated at build time from the
// XML Debian ships.
#include "session/idle_compositor.h"
#include "wayland_connection.h"
#include "wayland_release.h"

namespace {

// One user of the shared connection: the protocol callbacks only queue news through Tell, and
// Receive hands the queue over. The listeners hold `this`, so the proxies must go before the
// object does, which the destructor sees to.
class WaylandIdle final : public IdleCompositor {
public:
    ~WaylandIdle() override { Disconnect(); }

    bool Connect(int idleMs, std::string* why) override
    {
        wayland_ = OpenWayland(why);
        if (!wayland_)
            return false;
        if (!wayland_->seat)
            *why = "the compositor offers no seat";
        else if (AskIdle(static_cast<uint32_t>(idleMs)) && FlushWayland())
            return true;
        else
            *why = "the compositor offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle";
        // Gives back the use OpenWayland took; `why` is already set and stays.
        Disconnect();
        return false;
    }

    std::string Protocol() const override { return protocol_; }

    int Fd() const override { return wayland_ ? WaylandFd() : -1; }

    std::vector<IdleNews> Receive() override
    {
        if (!wayland_)
            return {};
        // Lost comes after whatever was dispatched before the break: Idled and Resumed, then a
        // closed socket, give {Idled, Resumed, Lost}. It is pushed again at each call until
        // Disconnect.
        if (!ReadWayland())
            news_.push_back(IdleNews::Lost);
        std::vector<IdleNews> said;
        said.swap(news_);
        return said;
    }

    // The timeout's proxy is released before CloseWayland, which may disconnect the display.
    // `wayland_` is nulled so that a second call, such as the destructor's after a failed Connect,
    // does not give back another user's use.
    void Disconnect() override
    {
        Release(extNotification_, ext_idle_notification_v1_destroy);
        Release(kdeTimeout_, org_kde_kwin_idle_timeout_release);
        if (wayland_)
            CloseWayland();
        wayland_ = nullptr;
        protocol_.clear();
        news_.clear();
    }

private:
    // Makes at most one timeout: ext wins where both are offered. The listener is added before
    // anything can dispatch, so no first event is missed. The two requests take the seat and the
    // time in opposite order.
    bool AskIdle(uint32_t idleMs)
    {
        if (wayland_->extIdle) {
            extNotification_ = ext_idle_notifier_v1_get_idle_notification(wayland_->extIdle, idleMs, wayland_->seat);
            ext_idle_notification_v1_add_listener(extNotification_, &EXT_LISTENER, this);
            protocol_ = "ext_idle_notifier_v1";
            return true;
        }
        if (wayland_->kdeIdle) {
            kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(wayland_->kdeIdle, wayland_->seat, idleMs);
            org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &KDE_LISTENER, this);
            protocol_ = "org_kde_kwin_idle";
            return true;
        }
        return false;
    }

    static void Tell(void* data, IdleNews news) { static_cast<WaylandIdle*>(data)->news_.push_back(news); }
    static void OnExtIdled(void* data, ext_idle_notification_v1*) { Tell(data, IdleNews::Idled); }
    static void OnExtResumed(void* data, ext_idle_notification_v1*) { Tell(data, IdleNews::Resumed); }
    static void OnKdeIdle(void* data, org_kde_kwin_idle_timeout*) { Tell(data, IdleNews::Idled); }
    static void OnKdeResumed(void* data, org_kde_kwin_idle_timeout*) { Tell(data, IdleNews::Resumed); }

    // Static because libwayland keeps the pointer to a listener, not a copy.
    static constexpr ext_idle_notification_v1_listener EXT_LISTENER = {OnExtIdled, OnExtResumed};
    static constexpr org_kde_kwin_idle_timeout_listener KDE_LISTENER = {OnKdeIdle, OnKdeResumed};

    const WaylandGlobals* wayland_ = nullptr;
    ext_idle_notification_v1* extNotification_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    std::string protocol_;
    std::vector<IdleNews> news_;
};

} // namespace

std::unique_ptr<IdleCompositor> WaylandIdleCompositor() { return std::make_unique<WaylandIdle>(); }
