// The real window system on FLTK 1.3 and X11, for the program's start-up to
// install with SetWindowSystem.
#pragma once

#include "platform/pm_window.h"

WindowSystem& FltkWindowSystem();
