// SPDX-License-Identifier: MIT
// WinTrackRect: moves an outline of the rectangle with the pointer (while
// button 1 stays down) or with the arrow keys, until the button is released,
// Enter completes or Esc cancels. The rules of the move are rect_tracker.h's.
#pragma once

#include "platform/pm_types.h"

// TRUE with the final rectangle in info->rclTrack when the move completed,
// FALSE when it was cancelled (rclTrack is then left as it was).
BOOL TrackRectangle(TRACKINFO* info);
