// SPDX-License-Identifier: MIT
// What the desktop session adds to libtessmir.so, attached when the library
// is loaded: the cover that darkens the X screen while the driving adapter's
// picture is dark, and the holds that start and stop with the hook.
#pragma once

void AttachScreenCover();
void AttachHolds();
