// SPDX-License-Identifier: MIT
// The battery's delays (battery_rule.h) on the library's loop: UPower
// followed on the system bus (session/upower_source.h) while the hook is set,
// and only when [System] BatteryDelay or BatteryPowerOff is given; without
// either no connection is made.
#pragma once

#include <string>

#include "session/saver_control.h"

void StartPowerFollow(SaverControl& saver);
void StopPowerFollow();
// After every change of the countdown's state.
void LookAtPower();
// For --status; empty when not followed.
std::string PowerDescription();
