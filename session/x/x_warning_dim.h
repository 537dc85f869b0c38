// SPDX-License-Identifier: MIT
// The warning's dim as a window on one X connection of this process
// (session/warning_dim.h): translucent black where a compositing manager
// runs, else screen-door dimming (black pixels of growing density); chosen
// each time it is shown.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "session/warning_dim.h"

std::unique_ptr<WarningDim> MakeXWarningDim(Display* display);
