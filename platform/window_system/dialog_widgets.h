// SPDX-License-Identifier: MIT
// The FLTK widgets a dialog is built from, one per template item kind. FLTK has
// buttons, check buttons and inputs of its own; what it lacks is a static text
// that draws a "~" mnemonic underlined, a label whose mnemonic moves the focus,
// a group box with its caption on the frame, and push buttons that answer
// Enter the way a dialog user expects.
#pragma once

#include <FL/Fl_Widget.H>

#include "dialog_geometry.h"
#include "platform/pm_dialog_template.h"

// Creates the widget for one template item at box, inside the current group,
// its texts in the system font of fontSize pixels. Labels are converted from
// the template notation (dialog_label.h).
Fl_Widget* CreateDialogWidget(const DLGITEM& item, const PixelBox& box, int fontSize);
