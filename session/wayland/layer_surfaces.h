// SPDX-License-Identifier: MIT
// The saver's surfaces in the compositor's layer shell, while the hook's
// input is the compositor's (so an X session never connects to one): on
// every output two corners of CORNER_PX pixels, transparent, at its top-right
// and bottom-right, whose pointer enter and leave are told; while dark, the
// cover, and during the warning, its dim (wayland_cover.h). On the
// library's loop.
#pragma once

#include <functional>

// Where the pointer is, as the corners see it: in the top-right corner (the
// hook blanks), in the bottom-right (the countdown holds), or out of both
// (it left one, or moved over the cover).
enum class PointerCorner { Out, Blank, Hold };
using CornerWatcher = std::function<void(PointerCorner corner)>;

// A watcher: connects and shows the corners; nullptr: everything goes.
void ShowLayerSurfaces(CornerWatcher watcher);
