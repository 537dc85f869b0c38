// SPDX-License-Identifier: MIT
// A process refused the display's hook takes it over when the process that
// holds it ends. The holder's lock goes the moment its process ends, however
// it ends, so the refused one tries the claim again on the library's loop a
// few times a second (a lock that waited would stall the loop) and, once it
// holds it, sets the hook. Its program was told no and never ticks the
// countdown, so from then on the loop ticks it once a second.
#pragma once

#include <functional>

// From the thread that was refused the hook. `take` runs on the loop once the
// claim is held; when it fails the claim is given back and the waiting ends.
void AwaitDisplayHook(std::function<bool()> take, void (*tick)());
// Ends the waiting, or the ticking after a takeover.
void StopAwaitingDisplayHook();
