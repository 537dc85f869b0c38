// SPDX-License-Identifier: MIT
// The delays on battery ([System] BatteryDelay and BatteryPowerOff, seconds;
// absent or empty: as on mains). While UPower says the machine runs on
// battery, the saver's delay and the monitors' power-off are the battery's;
// back on mains, or with UPower gone, the mains' again: the delay the
// program last set and [System] PowerOff (a power-off of -1). A change puts the new delay in
// force at once, so the countdown starts again from it. The program may set a
// new delay at any time (its settings dialog); each Look() learns it as the
// mains' and puts the battery's back in force over it. With neither setting
// nothing is ever changed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "session/saver_control.h"

struct BatterySettings {
    int delay = -1;    // seconds; below 1: as on mains
    int powerOff = -1; // seconds, 0 for never; below 0: as on mains
};

// [System] BatteryDelay and BatteryPowerOff.
BatterySettings ReadBatterySettings();

class BatteryRule {
public:
    // Told the power-off in force, -1 for the profile's.
    using PowerOff = std::function<void(int seconds)>;

    BatteryRule(SaverControl& saver, PowerOff powerOff, BatterySettings settings);

    // Either setting is given: the power source is worth following.
    bool Active() const { return settings_.delay > 0 || settings_.powerOff >= 0; }
    // After every change of the countdown's state, and every few seconds
    // while the battery's delay is in force (Overriding()).
    void Look();
    // What UPower said: true on battery, false on mains, nullopt when it
    // does not say (no system bus, no UPower), taken as mains.
    void OnBattery(std::optional<bool> onBattery);
    bool Overriding() const { return applied_ != mainsDelay_; }
    // For --status: "battery: delay 60 s, monitors off after 120 s dark".
    std::string Describe() const;

private:
    void Apply();

    SaverControl& saver_;
    const PowerOff powerOff_;
    const BatterySettings settings_;
    std::optional<bool> battery_;
    int mainsDelay_ = -1;
    int applied_ = -1; // the delay last seen or put in force
    int appliedPowerOff_ = -1;
};
