// SPDX-License-Identifier: MIT
// The warning's dim in a Wayland session: XWayland runs no compositing
// manager and its root is no picture of the screen, so where the saver's
// connection has a layer shell the dim is a translucent black overlay of
// the compositor's on every output (wayland_cover.h), which it removes when
// the process ends, however it ends; `x` (XWayland's) only where it has
// none. Chosen when a warning's first step shows, so one warning stays on
// one of the two.
#pragma once

#include <memory>

#include "session/warning_dim.h"

std::unique_ptr<WarningDim> WaylandWarningDim(std::unique_ptr<WarningDim> x);
