// SPDX-License-Identifier: MIT
// The outputs' power through wlroots' output power management.
#pragma once

#include "panel.h"

// Every output on or off; each output's control is asked for at its first
// use, and again after another client took it.
void PowerPanels(Panels& panels, zwlr_output_power_manager_v1* manager, bool on);
