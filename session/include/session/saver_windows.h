// SPDX-License-Identifier: MIT
// Other screen savers and lockers on the same X screen, known by their
// program's name or their windows' WM_CLASS: a full-screen window of theirs
// is their blank or their lock, never a film, and the cover never climbs
// over it (session/x/saver_windows.cpp has the list).
#pragma once

#include <X11/Xlib.h>

#include <string>

enum class SaverKind { Other, Saver, Locker };

// By program name or window class, in any case.
SaverKind KnownSaver(const std::string& program);
// The known saver or locker whose window this is (its WM_CLASS instance);
// empty for any other window.
std::string SaverWindowProgram(Display* display, Window window);
// A viewable window of a known saver or locker stacked above `window` among
// the root's children (anywhere among them for None); None when there is
// none.
Window SaverWindowAbove(Display* display, Window window);
