// SPDX-License-Identifier: MIT
// The warning before the blank on the library's loop: its settings
// ([System] WarnSeconds, WarnCommand), the dim on the shared connection, the
// command as a child process, and the timer that looks at the countdown
// while it matters, and during the warning also after every batch of the
// shared connection's events, where the hook hears X input. Who decides is
// warning_rule.h.
#pragma once

#include <memory>
#include <string>

#include "saver_control.h"
#include "session/locker_process.h"
#include "session/warning_dim.h"
#include "warning_rule.h"

class ScreenWarning final : public WarningCommand {
public:
    // `display` is the X display the command is given.
    ScreenWarning(SaverControl& saver, const std::string& display);
    ~ScreenWarning() override;
    ScreenWarning(const ScreenWarning&) = delete;
    ScreenWarning& operator=(const ScreenWarning&) = delete;

    // After every change the holds hear of; `held`: a hold keeps the countdown.
    void Look(bool held);
    bool Running() const { return rule_.Running(); }
    // The connection is gone, and the dim with it.
    void Abandon();

    void Start() override;
    void Stop() override;

private:
    SaverControl& saver_;
    const std::string display_;
    const std::string command_;
    std::unique_ptr<WarningDim> dim_;
    WarningRule rule_;
    LockerProcess process_;
    int timer_ = 0;
    int client_ = 0;
    bool held_ = false;
};
