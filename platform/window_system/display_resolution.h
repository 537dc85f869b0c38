// SPDX-License-Identifier: MIT
// The display's resolution in dots per inch, as desktops set it: the Xft.dpi
// resource of the X server's resource database (what desktop settings and
// xrdb write), else the screen's size in pixels over its size in millimetres.
// The window's font, the dialogs' system font and the font resolution a
// device reports all follow it, so everything grows together.
#pragma once

// 96 where neither source gives a usable figure.
constexpr int DEFAULT_RESOLUTION = 96;

// Xft.dpi from resource text in X resource syntax; 0 when absent or not a
// plausible resolution (a number from 24 to 960, fractions rounded).
int ResolutionFromResources(const char* resources);
// From a screen dimension in pixels and millimetres; 0 when either is not
// positive or the result is implausible.
int ResolutionFromScreenSize(int pixels, int millimetres);
// The open display's resolution, asked once; DEFAULT_RESOLUTION without a display.
int DisplayResolution();
