// SPDX-License-Identifier: MIT
// One output as the saver sees it: its place, its corners, while dark its
// cover, during the warning its dim, and its power once asked for.
#pragma once

#include <memory>
#include <vector>

#include "layer_surface.h"
#include "output_place.h"
#include "wlr-output-power-management-unstable-v1-client-protocol.h"

// A corner's side in pixels.
constexpr uint32_t CORNER_PX = 2;

struct Panel : OutputPlace {
    Layer cover;
    Layer dim;
    Layer blankCorner;
    Layer holdCorner;
    zwlr_output_power_v1* power = nullptr;
};

using Panels = std::vector<std::unique_ptr<Panel>>;
