// SPDX-License-Identifier: MIT
// The warning before the blank on the library's loop: its settings
// ([System] WarnSeconds, WarnCommand), the dim on the shared connection, the
// command as a child process, the library's tells of the countdown's moves
// while they matter, and the timer of the dim's steps. Who decides is
// session/warning/warning_rule.h.
#pragma once

#include <memory>
#include <string>

#include "session/saver_control.h"

class ScreenWarning {
public:
    virtual ~ScreenWarning() = default;
    // After every change the holds hear of, and each move of the countdown
    // told; `held`: a hold keeps the countdown.
    virtual void Look(bool held) = 0;
    virtual bool Running() const = 0;
    // The connection is gone, and the dim with it.
    virtual void Abandon() = 0;
};

// `display` is the X display the command is given.
std::unique_ptr<ScreenWarning> MakeScreenWarning(SaverControl& saver, const std::string& display);
