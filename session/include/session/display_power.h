// SPDX-License-Identifier: MIT
// The X server's own blanking and the monitors' power, the two things the
// saver takes over from the server while it runs. The real ones are the
// display back end's (display_backend.h); tests put a recording one in its
// place. None of it changes a server setting: what `xset q` shows
// stays as it was, whatever way the process ends.
#pragma once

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
