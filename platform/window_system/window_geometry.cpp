// Frame and client rectangles; see window_geometry.h.
#include "window_geometry.h"

#include <cstdint>

namespace {

// 32-bit arithmetic that wraps like the program's own, whatever a stored
// rectangle holds.
LONG Shift(LONG value, int by) { return static_cast<LONG>(static_cast<int64_t>(value) + by); }

RECTL Grow(RECTL rect, int by)
{
    return {Shift(rect.xLeft, -by), Shift(rect.yBottom, -by), Shift(rect.xRight, by), Shift(rect.yTop, by)};
}

}

RECTL FrameToClient(RECTL rect) { return Grow(rect, -FRAME_BORDER); }

RECTL ClientToFrame(RECTL rect) { return Grow(rect, FRAME_BORDER); }
