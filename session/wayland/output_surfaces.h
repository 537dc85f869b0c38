// SPDX-License-Identifier: MIT
// The saver's layer surfaces on one output (panel.h). A surface made later
// in a layer lies above, so the corners are made again above a new cover.
#pragma once

#include "layer_surface.h"
#include "panel.h"
#include "session/corner_rule.h"

// The output's corners that count (session/corner_rule.h) among the outputs
// whose place is known; none while its own is not.
MonitorCorners PanelCorners(const Panel& panel, const Panels& panels);
// Transparent corners at the output's top-right and bottom-right where they
// count (PanelCorners); `panels` tells which other outputs lie beside.
void MakeCorners(Panel& panel, const Panels& panels, const LayerShell& shell);
// Black, anchored to all four edges: the compositor sizes it to the output;
// with `keyboard`, it takes the keyboard (a lock's).
void CoverPanel(Panel& panel, const Panels& panels, const LayerShell& shell, bool keyboard);
// Premultiplied black of the step's alpha, step 1 to DIM_STEPS - 1; 0 drops it.
void DimPanel(Panel& panel, int step, const LayerShell& shell);
// Everything of the output, the output too.
void DropPanel(Panel& panel);
