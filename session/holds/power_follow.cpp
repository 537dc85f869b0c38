// SPDX-License-Identifier: MIT
// The battery's delays on the library's loop; see power_follow.h.
#include "power_follow.h"

#include <functional>
#include <memory>
#include <utility>

#include "battery_rule.h"
#include "platform/saver_loop.h"
#include "session/screen_dark.h"
#include "session/upower_source.h"

namespace {

// A bus that is not there is looked for again this often.
constexpr int RECONNECT_MS = 10000;
// How soon a delay the program sets on battery gives way to the battery's.
constexpr int OVERRIDE_LOOK_MS = 2000;

struct PowerFollow {
    PowerFollow(SaverControl& saver, std::function<void()> changed)
        : rule(saver, SetPowerOffSeconds, ReadBatterySettings()), upower(std::move(changed))
    {
    }
    BatteryRule rule;
    UPowerSource upower;
    int reconnect = 0;
    int look = 0;
};

std::unique_ptr<PowerFollow>& follow = *new std::unique_ptr<PowerFollow>; // outlives exit (desktop_session.cpp)

void Arm() { saverloop::SetTimer(follow->look, follow->rule.Overriding() ? OVERRIDE_LOOK_MS : -1); }

// A bus that went is looked for again.
void Reconnect() { saverloop::SetTimer(follow->reconnect, follow->upower.Connected() ? -1 : RECONNECT_MS); }

void Changed()
{
    PowerFollow& f = *follow;
    f.rule.OnBattery(f.upower.OnBattery());
    Reconnect();
    Arm();
}

void Connect()
{
    follow->upower.Open();
    Reconnect();
}

} // namespace

void StartPowerFollow(SaverControl& saver)
{
    if (follow)
        return;
    follow = std::make_unique<PowerFollow>(saver, Changed);
    if (!follow->rule.Active()) {
        follow.reset();
        return;
    }
    follow->reconnect = saverloop::AddTimer(Connect);
    follow->look = saverloop::AddTimer([] {
        follow->rule.Look();
        Arm();
    });
    follow->rule.Look();
    Connect();
}

void StopPowerFollow()
{
    if (!follow)
        return;
    saverloop::RemoveTimer(follow->reconnect);
    saverloop::RemoveTimer(follow->look);
    follow->rule.OnBattery(std::nullopt); // the mains' delays back for whoever holds the hook next
    follow.reset();
}

void LookAtPower()
{
    if (!follow)
        return;
    follow->rule.Look();
    Arm();
}

std::string PowerDescription() { return follow ? follow->rule.Describe() : std::string(); }
