// SPDX-License-Identifier: MIT
// The locker's windows shown inside the shield, so that it can stand above
// every window for the whole lock: each of them is redirected off the screen
// (Composite) and copied into the shield wherever it changes (Damage). No
// window raised over the locker can then show, not even for the moment before
// the cover answers it. The redirection is this connection's: if the process
// ends, the server puts the locker's windows back on the screen as they were,
// and the shield goes with it. It is the automatic kind, which any number of
// clients may ask for beside a compositing manager's own (manual) one: so it
// holds under a compositor, or one that starts or ends during the lock,
// without taking the windows from it.
#pragma once

#include <X11/Xlib.h>

#include <vector>

// Mirrors those of windows (bottom to top) not yet mirrored into shield;
// false when one cannot be (it went, or its depth is not the shield's), with
// nothing of them mirrored any more.
bool MirrorLockerWindows(Display* display, Window shield, const std::vector<Window>& windows);
// Every event of the shared connection: a mirrored window that changed,
// moved or went is followed, and the shield, once exposed (its overlay
// unmapped and mapped again, as a compositor that ends or starts does),
// shows them again.
void MirrorEvent(const XEvent& event);
// Every window back on the screen, before the shield goes.
void StopMirroring();
