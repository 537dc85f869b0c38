// SPDX-License-Identifier: MIT
// The monitors' power in a Wayland session: XWayland's DPMS switches nothing,
// so where the compositor offers output power management the outputs are
// switched through it, and through `x` (XWayland's) where it does not; asked
// at each call, since the saver's connection to the compositor comes and
// goes with the hook. The server's own saver stays X's to hold.
#pragma once

#include <memory>

#include "session/display_power.h"

std::unique_ptr<DisplayPower> WaylandOutputsPower(std::unique_ptr<DisplayPower> x);
