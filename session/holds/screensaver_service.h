// SPDX-License-Identifier: MIT
// org.freedesktop.ScreenSaver over a SessionBus, and the rule of the holds:
// while anything holds, the hook is given a key once a second while the
// screen is lit, so the countdown stands at its full delay as in the hold
// corner; when the last hold ends one more key starts it again from the full
// delay. A dark screen is left dark: the top-right corner, SetActive(true)
// and `xset s activate` still blank at once, and only real input (or
// SetActive(false), SimulateUserActivity) lights it. Every change between
// dark and lit is signalled with ActiveChanged. orvane's own interface tells
// the remote verbs the state, the display and the monitors this copy sees. Introspect and Peer are
// answered on every path of the object tree. Single-threaded: the hold
// thread calls everything.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hold_list.h"
#include "lock_control.h"
#include "platform/monitor_area.h"
#include "session/bus_names.h"
#include "session/saver_control.h"
#include "session/session_bus.h"

class ScreenSaverService {
public:
    using MonitorList = std::function<std::vector<MonitorArea>()>;
    using WarningRuns = std::function<bool()>;
    using DarkBy = std::function<std::string()>;

    // `display` is the X display whose screen this copy watches, as it was
    // opened: orvane's Display() tells the remote verbs which one that is;
    // `monitors` reads that screen's monitors when Monitors() is asked;
    // `warning` whether the warning before the blank runs (none: never);
    // `darkBy` which other saver's or locker's window darkens the screen.
    ScreenSaverService(SessionBus& bus, SaverControl& saver, LockControl& lock, std::string display,
                       MonitorList monitors, WarningRuns warning = {}, DarkBy darkBy = {})
        : bus_(bus), saver_(saver), lock_(lock), display_(std::move(display)), monitors_(std::move(monitors)),
          warning_(std::move(warning)), darkBy_(std::move(darkBy))
    {
    }

    // The additions' rules for the holds: [System] IgnoreHolds (process
    // names) and MaxHoldSeconds (0: none); CornerDwell only to be shown.
    struct HoldRules {
        std::vector<std::string> ignore;
        int maxSeconds = 0;
        int cornerDwellMs = 0;
    };
    void SetRules(HoldRules rules);

    // `now` is a steady clock in seconds.
    void Handle(const BusCall& call, int64_t now);
    // After every change, with the X server's holds, and once a second
    // while Feeding().
    void Look(std::vector<Hold> serverHolds, int64_t now);
    // Something holds a lit screen: it needs its activity every second.
    bool Feeding() const { return held_ && !blanked_; }
    // What the X server asked for: `xset s reset` and `xset s activate`.
    void ServerReset() { Lit(); }
    void ServerActivate() { saver_.Blank(); }
    // What Power() answers: the power source and its delays, or empty.
    void TellPowerBy(std::function<std::string()> power) { power_ = std::move(power); }

private:
    void Method(const BusCall& call, int64_t now);
    bool BusPlumbing(const BusCall& call);
    void SaverMethod(const BusCall& call, int64_t now);
    void KeepHeld(int64_t now);
    void Inhibit(const BusCall& call, int64_t now);
    void EndOldHolds(int64_t now);
    std::vector<ShownSetting> Settings() const;
    void SignalChange(const saverhost::SaverState& state, int64_t now);
    void Lit();
    int32_t SecondsUntilBlank(const saverhost::SaverState& state) const;

    SessionBus& bus_;
    SaverControl& saver_;
    LockControl& lock_;
    const std::string display_;
    const MonitorList monitors_;
    const WarningRuns warning_;
    const DarkBy darkBy_;
    HoldList holds_;
    HoldRules rules_;
    bool held_ = false;
    bool blanked_ = false;
    int64_t blankedSince_ = 0;
    std::function<std::string()> power_;
};
