// SPDX-License-Identifier: MIT
// A recording DisplayPower: one journal line per call, in order, and a
// scripted answer to whether the monitors can be switched off.
#pragma once

#include <string>
#include <vector>

#include "session/display_power.h"

class RecordingDisplayPower : public DisplayPower {
public:
    std::vector<std::string> journal;
    bool canPowerOff = true;

    void HoldServerSaver(bool hold) override { journal.push_back(hold ? "hold server saver" : "release server saver"); }
    bool CanPowerOff() override
    {
        journal.push_back("can power off?");
        return canPowerOff;
    }
    void SetPower(bool on) override { journal.push_back(on ? "power on" : "power off"); }
};
