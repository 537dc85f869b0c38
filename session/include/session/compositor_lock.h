// SPDX-License-Identifier: MIT
// The compositor's hold on all input, as a Wayland locker takes it (wlroots'
// input inhibitor, sway 1.7's): asked for on a connection of orvane's own,
// so that the compositor's answer to a refused request (it ends that
// connection) never touches the saver's surfaces. Orvane holds it itself
// while no locker runs under a lock, so no key reaches a window or the
// compositor's bindings then. Also orvane's cover under the lock. The real
// one is libwayland-client (session/wayland); tests record. On the library's
// loop.
#pragma once

#include <memory>

// Who held the compositor's input when asked.
enum class InputHolder {
    Other,  // another client: the locker
    Free,   // nobody
    Unknown // no compositor, or it offers no input inhibitor
};

class CompositorLock {
public:
    virtual ~CompositorLock() = default;
    // Takes the hold and gives it back at once when it was free.
    virtual InputHolder Probe() = 0;
    // true: takes the hold and keeps it while it was free; false: gives it back.
    virtual InputHolder Hold(bool hold) = 0;
    // orvane's own overlay on every output, with the keyboard.
    virtual void Cover(bool held) = 0;
};

std::unique_ptr<CompositorLock> WaylandCompositorLock();
