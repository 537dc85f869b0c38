// SPDX-License-Identifier: MIT
// Geometry shared by the standard window and the move tracker. The program
// counts from the lower-left corner of the screen (or of a window) with y
// growing upward; X counts from the top left with y growing downward. A frame
// is its client area plus a border of FRAME_BORDER pixels on every side.
#pragma once

#include "platform/pm_types.h"

constexpr int FRAME_BORDER = 3;

// Frame rectangle to client rectangle and back.
RECTL FrameToClient(RECTL rect);
RECTL ClientToFrame(RECTL rect);

// The y of a rectangle's lower edge from the y of its top edge in the other
// origin, and back: the same formula both ways.
inline int FlipEdgeY(int y, int height, int outerHeight) { return outerHeight - (y + height); }

// A pixel's row in the other origin, both ways.
inline int FlipRowY(int y, int outerHeight) { return outerHeight - 1 - y; }

// The mp1 of a pointer message: x in the low and y in the high 16 bits.
inline MPARAM PointerParam(int x, int y) { return MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y)); }
