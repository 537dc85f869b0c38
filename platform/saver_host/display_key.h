// SPDX-License-Identifier: MIT
// Which X display this process works on, as a short name fit for a file name:
// the saver's state and its hook are one per display, as they were one per
// machine on the old system.
#pragma once

#include <string>

// $DISPLAY without its screen number, ":N" for a local display however it is
// written ("unix:0", ":0.0"), "/" made "_"; "none" when $DISPLAY is unset.
std::string DisplayKey(const char* display);
std::string CurrentDisplayKey();
