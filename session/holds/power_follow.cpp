// SPDX-License-Identifier: MIT
// The battery's delays on the library's loop; see power_follow.h.
#include "power_follow.h"

#include <poll.h>

#include <memory>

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
    explicit PowerFollow(SaverControl& saver) : rule(saver, SetPowerOffSeconds, ReadBatterySettings()) {}
    BatteryRule rule;
    UPowerSource upower;
    int watch = 0;
    int fd = -1;
    int reconnect = 0;
    int look = 0;
};

std::unique_ptr<PowerFollow> follow;

void Arm() { saverloop::SetTimer(follow->look, follow->rule.Overriding() ? OVERRIDE_LOOK_MS : -1); }

void Ready(short);

// The bus's descriptor comes and goes with it.
void WatchBus()
{
    PowerFollow& f = *follow;
    if (f.upower.Fd() == f.fd)
        return;
    saverloop::Unwatch(f.watch);
    f.fd = f.upower.Fd();
    f.watch = f.fd < 0 ? 0 : saverloop::Watch(f.fd, POLLIN, Ready);
    saverloop::SetTimer(f.reconnect, f.fd < 0 ? RECONNECT_MS : -1);
}

void Ready(short)
{
    PowerFollow& f = *follow;
    if (f.upower.Receive() || f.upower.Fd() < 0)
        f.rule.OnBattery(f.upower.OnBattery());
    WatchBus();
    Arm();
}

void Connect()
{
    follow->upower.Open();
    WatchBus();
}

} // namespace

void StartPowerFollow(SaverControl& saver)
{
    if (follow)
        return;
    follow = std::make_unique<PowerFollow>(saver);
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
    saverloop::Unwatch(follow->watch);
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
