// SPDX-License-Identifier: MIT
// Where one output lies in the compositor's space, once `known`: from
// xdg-output where offered, since wlroots tells no place in wl_output; else
// wl_output's position and current mode over its scale.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>

#include "xdg-output-unstable-v1-client-protocol.h"

struct OutputPlace {
    uint32_t name = 0;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    bool known = false;
    bool logical = false; // the place is xdg-output's
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t modeWidth = 0, modeHeight = 0, scale = 1;
    std::function<void()> placed; // told at each done, the place maybe new
};

void BindOutput(OutputPlace& place, wl_registry* registry, uint32_t name, uint32_t version);
// Asks xdg-output for the place, once, where the compositor offers it.
void DescribeOutput(OutputPlace& place, zxdg_output_manager_v1* xdgOutputs);
void DropOutput(OutputPlace& place);
