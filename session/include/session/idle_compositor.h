// SPDX-License-Identifier: MIT
// The Wayland compositor as the saver's activity feed sees it: a connection
// that tells when the seat has gone idle and when input resumed, through
// whichever idle protocol the compositor offers (ext-idle-notify-v1, or KDE's
// org_kde_kwin_idle of older wlroots compositors and Plasma 5). The real one
// is libwayland-client (session/wayland); tests install a recording one.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum class IdleNews { Idled, Resumed, Lost };

class IdleCompositor {
public:
    virtual ~IdleCompositor() = default;
    // Connects to the session's compositor and asks to be told once the seat
    // has had no input for idleMs; false, *why set to a plain reason, when
    // the display cannot be reached or offers neither idle protocol.
    virtual bool Connect(int idleMs, std::string* why) = 0;
    // The idle protocol in use, e.g. "org_kde_kwin_idle".
    virtual std::string Protocol() const = 0;
    // The connection's descriptor, readable when news came; -1 unconnected.
    virtual int Fd() const = 0;
    // What the compositor said since the last call, in order; Lost once,
    // when the connection went.
    virtual std::vector<IdleNews> Receive() = 0;
    virtual void Disconnect() = 0;
};

std::unique_ptr<IdleCompositor> WaylandIdleCompositor();
