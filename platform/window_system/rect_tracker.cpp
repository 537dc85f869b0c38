// SPDX-License-Identifier: MIT
// Tracking rules; see rect_tracker.h. Sums are taken in 64 bits and wrapped
// back, so no rectangle the program passes can overflow them.
#include "rect_tracker.h"

#include <algorithm>
#include <cstdint>

namespace {

RECTL Offset(RECTL rect, int64_t dx, int64_t dy)
{
    return {WrappedSum<LONG>(rect.xLeft, dx), WrappedSum<LONG>(rect.yBottom, dy), WrappedSum<LONG>(rect.xRight, dx),
            WrappedSum<LONG>(rect.yTop, dy)};
}

// The size within [min, max]; a minimum above the maximum yields the maximum.
int64_t Fit(int64_t size, LONG minimum, LONG maximum) { return std::min<int64_t>(std::max<int64_t>(size, minimum), maximum); }

// How far [low, high) must move to lie inside [lowest, highest); the low edge
// wins when it cannot fit.
int64_t IntoRange(int64_t low, int64_t high, int64_t lowest, int64_t highest, bool lowWins)
{
    int64_t shift = 0;
    if (high + shift > highest)
        shift = highest - high;
    if (low + shift < lowest)
        shift = lowest - low;
    if (!lowWins && high + shift > highest)
        shift = highest - high;
    return shift;
}

}

RectTracker::RectTracker(const TRACKINFO& info, POINTL pointer) : info_(info), wanted_(info.rclTrack), pointer_(pointer)
{
    rect_ = Constrain(wanted_);
    wanted_ = rect_;
}

void RectTracker::PointerAt(POINTL pointer)
{
    wanted_ = Offset(wanted_, int64_t{pointer.x} - pointer_.x, int64_t{pointer.y} - pointer_.y);
    pointer_ = pointer;
    rect_ = Constrain(wanted_);
}

TrackOutcome RectTracker::Key(USHORT virtualKey)
{
    int64_t dx = 0;
    int64_t dy = 0;
    switch (virtualKey) {
    case VK_NEWLINE:
    case VK_ENTER:
        return TrackOutcome::Completed;
    case VK_ESC:
        return TrackOutcome::Cancelled;
    case VK_LEFT:
        dx = -info_.cxKeyboard;
        break;
    case VK_RIGHT:
        dx = info_.cxKeyboard;
        break;
    case VK_UP:
        dy = info_.cyKeyboard;
        break;
    case VK_DOWN:
        dy = -info_.cyKeyboard;
        break;
    default:
        return TrackOutcome::Tracking;
    }
    wanted_ = Offset(rect_, dx, dy);
    rect_ = Constrain(wanted_);
    return TrackOutcome::Tracking;
}

RECTL RectTracker::Constrain(RECTL rect) const
{
    const int64_t width = Fit(int64_t{rect.xRight} - rect.xLeft, info_.ptlMinTrackSize.x, info_.ptlMaxTrackSize.x);
    const int64_t height = Fit(int64_t{rect.yTop} - rect.yBottom, info_.ptlMinTrackSize.y, info_.ptlMaxTrackSize.y);
    const int64_t left = rect.xLeft;
    const int64_t top = rect.yTop;
    int64_t dx = 0;
    int64_t dy = 0;
    if (info_.fs & TF_ALLINBOUNDARY) {
        const RECTL& bound = info_.rclBoundary;
        dx = IntoRange(left, left + width, bound.xLeft, bound.xRight, true);
        dy = IntoRange(top - height, top, bound.yBottom, bound.yTop, false);
    }
    return {WrappedSum<LONG>(left, dx), WrappedSum<LONG>(top - height, dy), WrappedSum<LONG>(left + width, dx),
            WrappedSum<LONG>(top, dy)};
}
