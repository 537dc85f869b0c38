// SPDX-License-Identifier: MIT
// The hook's copy of the screen size follows the screen: INSTALLSAVER takes
// it once, and every later change the platform reports replaces it, so the
// hot corners stay at the corners of a screen that changed size.
#pragma once

// Asks the platform to report every change of the screen's size from now on.
void FollowScreenSize();
