// SPDX-License-Identifier: MIT
// The outputs' power (output_power.h).
#include "output_power.h"

namespace {

void OnPowerMode(void*, zwlr_output_power_v1*, uint32_t) {}

// Another client has the output's power, or the output went: asked afresh next time.
void OnPowerFailed(void* data, zwlr_output_power_v1* power)
{
    zwlr_output_power_v1_destroy(power);
    static_cast<Panel*>(data)->power = nullptr;
}

constexpr zwlr_output_power_v1_listener POWER_LISTENER = {OnPowerMode, OnPowerFailed};

} // namespace

void PowerPanels(Panels& panels, zwlr_output_power_manager_v1* manager, bool on)
{
    for (auto& panel : panels) {
        if (!panel->power) {
            panel->power = zwlr_output_power_manager_v1_get_output_power(manager, panel->output);
            zwlr_output_power_v1_add_listener(panel->power, &POWER_LISTENER, panel.get());
        }
        zwlr_output_power_v1_set_mode(panel->power, on ? ZWLR_OUTPUT_POWER_V1_MODE_ON : ZWLR_OUTPUT_POWER_V1_MODE_OFF);
    }
}
