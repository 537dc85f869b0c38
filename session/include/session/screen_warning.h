// SPDX-License-Identifier: MIT
// The warning before the blank on the library's loop: its settings
// ([System] WarnSeconds, WarnCommand), the dim it is given, the
// command as a child process, and the timer that looks at the countdown
// while it matters, and during the warning also after every batch of the
// shared connection's events, where the hook hears X input. Who decides is
// session/warning/warning_rule.h.
#pragma once

#include <memory>
#include <string>

#include "session/saver_control.h"
#include "session/warning_dim.h"

class ScreenWarning {
public:
    virtual ~ScreenWarning() = default;
    // After every change the holds hear of; `held`: a hold keeps the countdown.
    virtual void Look(bool held) = 0;
    virtual bool Running() const = 0;
    // The connection is gone, and the dim with it.
    virtual void Abandon() = 0;
};

// `display` is the X display the command is given; `dim`, the display back
// end's (session/display_backend.h).
std::unique_ptr<ScreenWarning> MakeScreenWarning(SaverControl& saver, const std::string& display,
                                                 std::unique_ptr<WarningDim> dim);
