// SPDX-License-Identifier: MIT
// Dialog geometry. Edges are converted, not sizes, so controls that share an
// edge in dialog units share it in pixels too, whatever the rounding.
#include "dialog_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

int XPixels(int units, const DialogFontMetrics& font)
{
    return static_cast<int>(std::lround(units * font.charWidth / 4.0));
}

int YPixels(int units, const DialogFontMetrics& font) { return static_cast<int>(std::lround(units * font.charHeight / 8.0)); }

// Keeps [start, start + size) inside [low, low + room), the start edge winning
// when it does not fit.
int KeepInside(int start, int size, int low, int room) { return std::max(low, std::min(start, low + room - size)); }

} // namespace

PixelBox DialogClientBox(const DLGTEMPLATE& dialog, const DialogFontMetrics& font)
{
    return {0, 0, XPixels(dialog.cx, font), YPixels(dialog.cy, font)};
}

PixelBox DialogItemBox(const DLGITEM& item, SHORT dialogCy, const DialogFontMetrics& font)
{
    const int left = XPixels(item.x, font);
    const int right = XPixels(item.x + item.cx, font);
    const int top = YPixels(dialogCy - (item.y + item.cy), font);
    const int bottom = YPixels(dialogCy - item.y, font);
    return {left, top, right - left, bottom - top};
}

PixelBox PlaceDialog(const DLGTEMPLATE& dialog, const DialogFontMetrics& font, const PixelBox& owner,
                     const PixelBox& screen)
{
    const PixelBox client = DialogClientBox(dialog, font);
    const int left = owner.x + XPixels(dialog.x, font);
    const int gap = YPixels(dialog.y, font);
    const int below = owner.y + owner.h + gap;
    const int above = owner.y - gap - client.h;
    const bool fitsBelow = below + client.h <= screen.y + screen.h;
    const int top = !fitsBelow && above >= screen.y ? above : below;
    return {KeepInside(left, client.w, screen.x, screen.w), KeepInside(top, client.h, screen.y, screen.h), client.w,
            client.h};
}
