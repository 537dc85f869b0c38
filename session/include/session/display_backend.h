// SPDX-License-Identifier: MIT
// What the session's display server gives the saver's screen, beside what
// the X server gives in every session (the cover, cover_lock.h; the hold
// watch of its clients): in a Wayland session the X server is XWayland,
// whose DPMS switches nothing and whose windows lie beneath the compositor's
// own, so the compositor's pieces serve where it offers them and XWayland's
// where it does not. The hook's input is the display server's own too
// (XInputSource, WaylandInputSource), chosen once (ChooseInputSource); the
// back end follows it when the hook is set (ChooseDisplayBackend) and is
// handed to the pieces; none of them asks which one it is. The back end on
// the library's loop only.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "platform/saver_host.h"
#include "session/compositor_lock.h"
#include "session/display_power.h"
#include "session/warning_dim.h"

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    // The server's own saver and the monitors' power, on the library's
    // shared X connection.
    virtual std::unique_ptr<DisplayPower> Power(Display* display) const = 0;
    // The warning's dim, on the same connection.
    virtual std::unique_ptr<WarningDim> Dim(Display* display) const = 0;
    // The back end's own cover beside the X one, as the driving adapter's
    // picture goes dark or lit while no lock holds the screen (a lock holds
    // it through CompositorHold's Cover).
    virtual void ShowCover(bool dark) const = 0;
    // The compositor's hold on all input, which a lock takes around its X
    // steps; nullptr where the X server's grabs are the whole lock.
    virtual std::unique_ptr<CompositorLock> CompositorHold() const = 0;
};

// The X server's: its DPMS, its dim, no cover but the X one, its grabs.
const DisplayBackend& XBackend();
// A wlroots compositor's, with XWayland's pieces where it offers none.
const DisplayBackend& WaylandBackend();
// The one choice, when the hook is set: the back end of the hook's input
// (SaverControl::Input, "x11" or "wayland, ...").
const DisplayBackend& ChooseDisplayBackend(const std::string& input);

// The hook's two inputs: the X server's whole input (XInput2, session/x)
// and the compositor's idle notifications (session/wayland).
saverhost::InputSource& XInputSource();
saverhost::InputSource& WaylandInputSource();
// The hook's input, chosen once, the first time the hook is set: the
// compositor's in a Wayland session, where one that cannot start says once on
// stderr why the saver stands down; else the X server's.
saverhost::InputSource* ChooseInputSource();
// Where the hook's input comes from, for the status: "x11", the compositor's
// source's name, or "stood down: " and why; empty while no hook was set.
std::string InputDescription();
