// SPDX-License-Identifier: MIT
// A copy refused the hook takes the saver over when the copy that held it
// ends: the platform waits for the display's hook, sets it and from then on
// ticks the countdown, which runs on with the delay, corners and adapters
// that the copies share in the data area.
#pragma once

// Asks the platform to take over a refused hook from now on.
void FollowHookTakeover();
