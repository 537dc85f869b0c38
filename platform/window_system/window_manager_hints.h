// SPDX-License-Identifier: MIT
// What the standard window tells X and the window manager beyond what FLTK
// does: that it belongs in the task bar, that it should not be given the
// keyboard when it appears, and that it wants the keyboard when clicked.
#pragma once

#include <X11/Xlib.h>

// FLTK marks borderless windows _NET_WM_STATE_SKIP_TASKBAR; this takes the mark
// off again, both in the property (read while no window manager runs) and
// through the standard request to a window manager that does.
void ListInTaskBar(Window window);
// _NET_WM_USER_TIME 0: the window did not appear in answer to the user, so a
// window manager leaves the keyboard where it is. FLTK maps a window inside
// show(), so this comes right after the map: a window manager that reads it
// when it handles the map request (as focus-stealing prevention does) still
// sees it almost always; without a window manager it changes nothing.
void AskNotToBeFocused(Window window);
// Moves the X input focus to the window if it is viewable (X refuses it
// otherwise); false when it is not.
bool GiveInputFocus(Window window);
