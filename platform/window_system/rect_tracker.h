// SPDX-License-Identifier: MIT
// The rules of a tracked move, apart from X: where the rectangle goes for a
// pointer position or a key. Its size stays within the minimum and maximum
// track size; with TF_ALLINBOUNDARY the whole rectangle stays inside the
// boundary (one larger than the boundary keeps its left and top edges inside).
// The pointer drags the rectangle by its offset from where the drag began; an
// arrow key steps it by the keyboard increment; Enter completes, Esc cancels.
#pragma once

#include "platform/pm_types.h"

enum class TrackOutcome { Tracking, Completed, Cancelled };

class RectTracker {
public:
    // pointer: where the drag began, in the boundary's coordinates.
    RectTracker(const TRACKINFO& info, POINTL pointer);
    const RECTL& Rect() const { return rect_; }
    void PointerAt(POINTL pointer);
    TrackOutcome Key(USHORT virtualKey);

private:
    RECTL Constrain(RECTL rect) const;

    TRACKINFO info_;
    RECTL wanted_; // where pointer and keys put the rectangle, before the boundary
    RECTL rect_;
    POINTL pointer_;
};
