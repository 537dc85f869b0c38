// SPDX-License-Identifier: MIT
// Who hears that the screen went dark or lit: told on the library's loop
// thread right after the cover was shown or taken away, so the holds can say
// so on the session bus at once (nullptr: nobody).
#pragma once

#include "session/display_backend.h"

void WatchScreenDark(void (*changed)());

// The screen of the driving adapter's picture (saverhost::SessionSeams):
// the cover follows it on the library's loop, from any thread.
void ShowPictureDark(bool dark);

// The display back end the session chose (X's until it does), for the
// monitors' power from the next cover on and its own cover beside the X one.
void CoverWith(const DisplayBackend& backend);

// Whether the cover is on the screen now; on the library's loop only.
bool ScreenCoverShown();

// [System] PowerOff replaced while the process runs (on battery, say), on the
// library's loop only: a screen already dark counts from when it went dark.
// -1: as the profile says again.
void SetPowerOffSeconds(int seconds);
