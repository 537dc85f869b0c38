// SPDX-License-Identifier: MIT
// The corners, the cover and the dim on one output (output_surfaces.h).
#include "output_surfaces.h"

#include "session/warning_dim.h"

namespace {

constexpr uint32_t TOP = ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP;
constexpr uint32_t BOTTOM = ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
constexpr uint32_t LEFT = ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
constexpr uint32_t RIGHT = ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
constexpr uint32_t ALPHA_SHIFT = 24;
constexpr uint32_t FULL_ALPHA = 255;
constexpr const char* NAMESPACE = "tessmir";
constexpr const char* DIM_NAMESPACE = "tessmir-warning";

MonitorArea Area(const Panel& panel) { return {"", panel.x, panel.y, panel.width, panel.height}; }

// The outputs whose place is known, as the corner rule reads them.
std::vector<MonitorArea> Places(const Panels& panels)
{
    std::vector<MonitorArea> places;
    for (const auto& panel : panels)
        if (panel->known)
            places.push_back(Area(*panel));
    return places;
}

} // namespace

// One with an output beside it is a way across, not a corner the pointer
// can rest in.
MonitorCorners PanelCorners(const Panel& panel, const Panels& panels)
{
    return panel.known ? CornersThatCount(Places(panels), Area(panel)) : MonitorCorners{};
}

// Transparent corners, input and nothing to see.
void MakeCorners(Panel& panel, const Panels& panels, const LayerShell& shell)
{
    DropLayer(panel.blankCorner);
    DropLayer(panel.holdCorner);
    const MonitorCorners corners = PanelCorners(panel, panels);
    if (corners.topRight)
        MakeLayer(panel.blankCorner, shell, panel.output, TOP | RIGHT, CORNER_PX, WL_SHM_FORMAT_ARGB8888, NAMESPACE);
    if (corners.bottomRight)
        MakeLayer(panel.holdCorner, shell, panel.output, BOTTOM | RIGHT, CORNER_PX, WL_SHM_FORMAT_ARGB8888, NAMESPACE);
}

void CoverPanel(Panel& panel, const Panels& panels, const LayerShell& shell, bool keyboard)
{
    if (panel.cover.surface)
        return;
    panel.cover.keyboard = keyboard;
    MakeLayer(panel.cover, shell, panel.output, TOP | BOTTOM | LEFT | RIGHT, 0, WL_SHM_FORMAT_XRGB8888, NAMESPACE);
    MakeCorners(panel, panels, shell); // above the cover
}

// Made at the first step, painted afresh at each next; input passes it.
void DimPanel(Panel& panel, int step, const LayerShell& shell)
{
    if (step == 0) {
        DropLayer(panel.dim);
        return;
    }
    const uint32_t pixel = (FULL_ALPHA * static_cast<uint32_t>(step) / DIM_STEPS) << ALPHA_SHIFT;
    if (!panel.dim.surface) {
        panel.dim.pixel = pixel; // painted when configured
        MakeLayer(panel.dim, shell, panel.output, TOP | BOTTOM | LEFT | RIGHT, 0, WL_SHM_FORMAT_ARGB8888, DIM_NAMESPACE,
                  false);
    } else if (pixel != panel.dim.pixel) {
        panel.dim.pixel = pixel;
        PaintLayer(panel.dim);
    }
}

void DropPanel(Panel& panel)
{
    DropLayer(panel.cover);
    DropLayer(panel.dim);
    DropLayer(panel.blankCorner);
    DropLayer(panel.holdCorner);
    if (panel.power)
        zwlr_output_power_v1_destroy(panel.power);
    DropOutput(panel);
}
