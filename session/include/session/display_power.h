// SPDX-License-Identifier: MIT
// The X server's own blanking and the monitors' power, the two things the
// saver takes over from the server while it runs. The real backend works on
// one X connection of this process (MakeXDisplayPower); tests put a recording
// one in its place. None of it changes a server setting: what `xset q` shows
// stays as it was, whatever way the process ends.
#pragma once

#include <X11/Xlib.h>

#include <memory>

class DisplayPower {
public:
    virtual ~DisplayPower() = default;

    // Keeps the server's own saver and its DPMS timers from firing while held
    // (XScreenSaverSuspend). The server ends the hold itself when the
    // connection closes, so a killed process never leaves it behind. Nothing
    // where the server lacks the screen saver extension 1.1.
    virtual void HoldServerSaver(bool hold) = 0;
    // True when the monitors can be switched off now: the server has DPMS and
    // the user has left it enabled (`xset -dpms` keeps them on).
    virtual bool CanPowerOff() = 0;
    virtual void SetPower(bool on) = 0;
};

std::unique_ptr<DisplayPower> MakeXDisplayPower(Display* display);
// In a Wayland session whose compositor lets the saver switch its outputs
// off (session/wayland_cover.h), the monitors' power is the compositor's;
// the rest, and every other session's, stays `x`'s.
std::unique_ptr<DisplayPower> WithWaylandOutputsPower(std::unique_ptr<DisplayPower> x);
