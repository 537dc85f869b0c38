// SPDX-License-Identifier: MIT
// Dialog units to pixels, and where a dialog goes on the screen. Dialog units
// are quarters of the dialog font's average character width (x) and eighths of
// its height (y), counted from the lower left; FLTK counts pixels from the top
// left. Pure functions: the font is measured elsewhere and passed in.
#pragma once

#include "platform/pm_dialog_template.h"

struct DialogFontMetrics {
    double charWidth; // average advance width, pixels
    int charHeight;   // line height, pixels
};

// A rectangle in pixels, top-left origin.
struct PixelBox {
    int x;
    int y;
    int w;
    int h;
};

// The dialog's client area (x = y = 0).
PixelBox DialogClientBox(const DLGTEMPLATE& dialog, const DialogFontMetrics& font);
// An item inside the client area of a dialog cy dialog units high.
PixelBox DialogItemBox(const DLGITEM& item, SHORT dialogCy, const DialogFontMetrics& font);
// The dialog's place on the screen, beside its owner so that both stay in
// sight: the template's x offset counts from the owner's left edge and its y
// offset is the gap between the two, below the owner where the dialog fits,
// above it where only that fits; then the dialog is moved just enough to lie
// on the screen.
PixelBox PlaceDialog(const DLGTEMPLATE& dialog, const DialogFontMetrics& font, const PixelBox& owner,
                     const PixelBox& screen);
