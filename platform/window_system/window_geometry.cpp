// SPDX-License-Identifier: MIT
// Frame and client rectangles; see window_geometry.h.
#include "window_geometry.h"

namespace {

// Sums wrap in 32 bits like the program's own, whatever a stored rectangle holds.
RECTL Grow(RECTL rect, int by)
{
    return {WrappedSum<LONG>(rect.xLeft, -by), WrappedSum<LONG>(rect.yBottom, -by), WrappedSum<LONG>(rect.xRight, by),
            WrappedSum<LONG>(rect.yTop, by)};
}

}

RECTL FrameToClient(RECTL rect) { return Grow(rect, -FRAME_BORDER); }

RECTL ClientToFrame(RECTL rect) { return Grow(rect, FRAME_BORDER); }
