// SPDX-License-Identifier: MIT
// The pointer over the corners and covers (corner_pointer.h).
#include "corner_pointer.h"

#include "wayland_release.h"

void CornerPointer::Drop()
{
    Release(pointer_, wl_pointer_destroy);
    seat_ = nullptr;
    focus_ = nullptr;
    leftCover_ = false;
}

void CornerPointer::Seat(wl_seat* seat, uint32_t capabilities)
{
    seat_ = seat;
    const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (hasPointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &POINTER_LISTENER, this);
    } else if (!hasPointer && pointer_) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
    }
}

// Only the corners of the moment count: a leave from one taken away says
// nothing. Over the cover the pointer is hidden, as over the X cover.
// The pointer crossing from one output's cover to another's has moved; a
// cover that appears under a resting pointer (whatever it left, it was
// not a cover) has not.
void CornerPointer::Pointer(wl_surface* surface, bool entered, uint32_t serial, double x, double y)
{
    focus_ = entered ? surface : nullptr;
    const bool crossed = entered && leftCover_;
    leftCover_ = !entered && IsCover(surface);
    if (!surface || !watcher_)
        return;
    if (crossed)
        Moved(x, y);
    for (const auto& panel : panels_) {
        if (entered && surface == panel->cover.surface)
            wl_pointer_set_cursor(pointer_, serial, nullptr, 0, 0);
        const bool blank = surface == panel->blankCorner.surface;
        if (blank || surface == panel->holdCorner.surface) {
            watcher_(!entered ? PointerCorner::Out : blank ? PointerCorner::Blank : PointerCorner::Hold);
            return;
        }
    }
}

// The pointer moved over the cover, out of the blank corner: the screen
// lights at once, as a move over the X cover lights it. The compositor's
// idle news would say so only after a second without input.
bool CornerPointer::IsCover(wl_surface* surface) const
{
    for (const auto& panel : panels_)
        if (surface && surface == panel->cover.surface)
            return true;
    return false;
}

void CornerPointer::Moved(double x, double y)
{
    for (const auto& panel : panels_) {
        const Layer& cover = panel->cover;
        if (focus_ && focus_ == cover.surface && watcher_ && !(x >= cover.width - CORNER_PX && y < CORNER_PX)) {
            watcher_(PointerCorner::Out);
            return;
        }
    }
}

void CornerPointer::OnEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y)
{
    Of(data).Pointer(surface, true, serial, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void CornerPointer::OnLeave(void* data, wl_pointer*, uint32_t serial, wl_surface* surface)
{
    Of(data).Pointer(surface, false, serial, 0, 0);
}

void CornerPointer::OnMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    Of(data).Moved(wl_fixed_to_double(x), wl_fixed_to_double(y));
}

// A version 1 seat sends none of the later pointer events.
const wl_pointer_listener CornerPointer::POINTER_LISTENER = {OnEnter, OnLeave, OnMotion, OnButton, OnAxis,
                                                             nullptr, nullptr, nullptr,  nullptr,  nullptr};
