// SPDX-License-Identifier: MIT
// When the holds ask logind for idle inhibitors; see inhibitor_looks.h.
#include "inhibitor_looks.h"

int NextInhibitorLookMs(const saverhost::SaverState& state, bool heldByInhibitor)
{
    if (state.blanked)
        return -1;
    if (!state.enabled || state.countdown < 0)
        return LOOK_OFF_MS;
    if (heldByInhibitor)
        return LOOK_HELD_MS;
    // Input reloads the countdown without a word to the holds: a look that
    // comes early finds the time left and waits again.
    return state.countdown > LOOK_AHEAD_S ? (state.countdown - LOOK_AHEAD_S) * 1000 : 0;
}
