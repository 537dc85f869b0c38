// SPDX-License-Identifier: MIT
// The warning's dimming: the whole screen darkened by steps towards black,
// input passing through to the windows below, so the first movement reaches
// the hook and calls the warning off. The real one is a window on the
// library's shared X connection, which the server removes when the process
// ends, however it ends; tests record the steps. On the library's loop only.
#pragma once

#include <X11/Xlib.h>

#include <memory>

// Black is step DIM_STEPS: the cover's, not the warning's.
constexpr int DIM_STEPS = 16;

class WarningDim {
public:
    virtual ~WarningDim() = default;
    // 1 to DIM_STEPS - 1; the first Show after a Hide puts it over everything.
    virtual void Show(int step) = 0;
    virtual void Hide() = 0;
    // The connection is gone: the window with it, and nothing more is sent.
    virtual void Abandon() = 0;
};

// Translucent black where a compositing manager runs, else screen-door
// dimming (black pixels of growing density); chosen each time it is shown.
std::unique_ptr<WarningDim> MakeXWarningDim(Display* display);
// In a Wayland session whose hook's input is the compositor's and whose
// compositor offers the layer shell (session/wayland_cover.h), a translucent
// black layer-shell overlay on every output, which the compositor removes
// when the process ends, however it ends; otherwise, and in every other
// session, `x`. Asked at each warning, since the saver's connection to the
// compositor comes and goes with the hook.
std::unique_ptr<WarningDim> WithWaylandDim(std::unique_ptr<WarningDim> x);
