// SPDX-License-Identifier: MIT
// The atoms the window system's start-up asks for, interned in one round
// trip before FLTK opens on the display. FLTK 1.3 interns its atoms one at a
// time, each waited for; Xlib keeps every answer in the display's atom
// cache, so FLTK's own calls and ours find them there and wait for nothing.
#pragma once

#include <X11/Xlib.h>

void InternStartupAtoms(Display* display);
