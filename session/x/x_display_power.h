// SPDX-License-Identifier: MIT
// The server's own saver and the monitors' power on one X connection of
// this process (session/display_power.h).
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "session/display_power.h"

std::unique_ptr<DisplayPower> MakeXDisplayPower(Display* display);
