// SPDX-License-Identifier: MIT
// What the platform's own services may do to the countdown: read where it
// stands, and ask it by name what a user's input would do. Activity() is as
// a key: it reloads the full delay and lights a dark screen. Blank() is as
// the pointer reaching the top-right corner: it blanks at once. Input() says
// where the hook's input comes from ("x11", "wayland, org_kde_kwin_idle").
// SetDelay(s) puts a new delay in force as the program's settings do, every
// other setting as it stands: the countdown starts again from it.
// TellMoves(true) asks the library to tell the session each move of the
// countdown (HookCompanion::CountdownMoved) until TellMoves(false).
// The real one calls the library's named calls; tests record the calls.
#pragma once

#include <memory>
#include <string>

#include "platform/saver_host.h"

class SaverControl {
public:
    virtual ~SaverControl() = default;
    virtual saverhost::SaverState State() = 0;
    virtual void Activity() = 0;
    virtual void Blank() = 0;
    virtual std::string Input() = 0;
    virtual void SetDelay(int seconds) = 0;
    virtual void TellMoves(bool on) = 0;
};

std::unique_ptr<SaverControl> MakeNamedSaverControl(const saverhost::SaverCalls& calls);
