// SPDX-License-Identifier: MIT
// The delays on battery; see battery_rule.h.
#include "battery_rule.h"

#include "platform/system_settings.h"

BatterySettings ReadBatterySettings()
{
    return {SystemSettingInt("BatteryDelay", -1), SystemSettingInt("BatteryPowerOff", -1)};
}

BatteryRule::BatteryRule(SaverControl& saver, PowerOff powerOff, BatterySettings settings)
    : saver_(saver), powerOff_(std::move(powerOff)), settings_(settings)
{
}

void BatteryRule::Look()
{
    const int reload = saver_.State().reload;
    if (reload != applied_) // the program set a delay of its own
        mainsDelay_ = applied_ = reload;
    Apply();
}

void BatteryRule::OnBattery(std::optional<bool> onBattery)
{
    battery_ = onBattery;
    Look();
}

void BatteryRule::Apply()
{
    const bool battery = battery_.value_or(false);
    const int delay = battery && settings_.delay > 0 ? settings_.delay : mainsDelay_;
    if (delay != applied_ && delay > 0) {
        applied_ = delay;
        saver_.SetDelay(delay);
    }
    const int powerOff = battery && settings_.powerOff >= 0 ? settings_.powerOff : -1;
    if (powerOff != appliedPowerOff_) {
        appliedPowerOff_ = powerOff;
        powerOff_(powerOff);
    }
}

std::string BatteryRule::Describe() const
{
    std::string text = !battery_ ? "unknown, as on mains" : *battery_ ? "battery" : "mains";
    text += ": delay " + std::to_string(applied_) + " s";
    if (appliedPowerOff_ >= 0)
        text += appliedPowerOff_ > 0 ? ", monitors off after " + std::to_string(appliedPowerOff_) + " s dark"
                                     : ", monitors never off";
    return text;
}
