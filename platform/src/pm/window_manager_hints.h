// What the standard window tells X and the window manager beyond what FLTK
// does: that it belongs in the task bar, and that it wants the keyboard.
#pragma once

#include <X11/Xlib.h>

// FLTK marks borderless windows _NET_WM_STATE_SKIP_TASKBAR; this takes the mark
// off again, both in the property (read while no window manager runs) and
// through the standard request to a window manager that does.
void ListInTaskBar(Window window);
// Moves the X input focus to the window if it is viewable (X refuses it
// otherwise); false when it is not.
bool GiveInputFocus(Window window);
