// SPDX-License-Identifier: MIT
// The warning before the blank on the library's loop: its settings
// ([System] WarnSeconds, WarnCommand), the dim it is given, the command as
// a child process, the library's tells of the countdown's moves while they
// matter, and the timer of the dim's steps. Who decides is
// session/warning/warning_rule.h.
#pragma once

#include <memory>
#include <string>

#include "session/saver_control.h"
#include "session/warning_dim.h"

class ScreenWarning {
public:
    virtual ~ScreenWarning() = default;
    // After every change the holds hear of, and each move of the countdown
    // told; `held`: a hold keeps the countdown.
    virtual void Look(bool held) = 0;
    virtual bool Running() const = 0;
    // [System] WarnSeconds; 0 or less: no warning.
    virtual int Seconds() const = 0;
    // The connection is gone, and the dim with it.
    virtual void Abandon() = 0;
};

// `display` is the X display the command is given; `dim`, the display back
// end's (session/display_backend.h).
std::unique_ptr<ScreenWarning> MakeScreenWarning(SaverControl& saver, const std::string& display,
                                                 std::unique_ptr<WarningDim> dim);
