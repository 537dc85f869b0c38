// SPDX-License-Identifier: MIT
// The dialogs' system font: every control draws its text in it and dialog
// units are measured from it, so a dialog and its texts grow together with
// the display's resolution. It is Helvetica at FLTK's normal size on a 96-dpi
// display (14 pixels, 10.5 points), scaled to the display's resolution.
#pragma once

#include <FL/Enumerations.H>

#include "dialog_geometry.h"

constexpr Fl_Font DIALOG_FACE = FL_HELVETICA;

// Pixel height of the system font on a display of dpi dots per inch.
int DialogFontPixels(int dpi);
// The system font's pixel height on the open display.
int DialogFontSize();
// Its average character width and line height, which make the dialog units.
DialogFontMetrics MeasureDialogFont();
