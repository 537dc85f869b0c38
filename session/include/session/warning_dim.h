// SPDX-License-Identifier: MIT
// The warning's dimming: the whole screen darkened by steps towards black,
// input passing through to the windows below, so the first movement reaches
// the hook and calls the warning off. The real one is the display back
// end's (display_backend.h), which the server removes when the process ends,
// however it ends; tests record the steps. On the library's loop only.
#pragma once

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
