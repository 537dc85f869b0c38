// SPDX-License-Identifier: MIT
// When the monitors go off: once the screen has been dark for the delay the
// user set ([System] PowerOff, seconds, 0 for never), and only where they can
// be switched off at that moment. They come on again as soon as the screen
// lights; a screen lit before the delay ran out never touches the power.
#pragma once

#include <chrono>
#include <optional>

#include "session/display_power.h"

class PowerSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // A delay of 0 or less means never.
    PowerSchedule(DisplayPower& power, int powerOffSeconds);

    void Dark(bool dark, Clock::time_point now);
    // A new delay, counted from when the screen went dark: one already past
    // switches the monitors off at the next Due.
    void SetDelay(int powerOffSeconds);
    // Milliseconds until the power-off is due, for poll(); -1 when none is.
    int WaitMs(Clock::time_point now) const;
    // Switches the monitors off when the power-off is due.
    void Due(Clock::time_point now);

private:
    DisplayPower& power_;
    std::chrono::seconds delay_;
    std::optional<Clock::time_point> darkSince_;
    std::optional<Clock::time_point> due_;
    bool off_ = false;
};

// [System] PowerOff: seconds dark before the monitors go off (default 600).
int PowerOffSeconds();
