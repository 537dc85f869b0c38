// SPDX-License-Identifier: MIT
// When the holds ask logind for idle inhibitors; see inhibitor_looks.h.
#include "inhibitor_looks.h"

#include <algorithm>

namespace {

// The warning begins when the countdown shows its span (WarningRule::Span):
// the looks begin a second before it.
int LookAheadSeconds(const saverhost::SaverState& state, int warnSeconds)
{
    return std::max(LOOK_AHEAD_S, std::min(warnSeconds, state.reload - 1) + 1);
}

} // namespace

int NextInhibitorLookMs(const saverhost::SaverState& state, bool heldByInhibitor, int warnSeconds)
{
    if (state.blanked)
        return -1;
    if (!state.enabled || state.countdown < 0)
        return LOOK_OFF_MS;
    if (heldByInhibitor)
        return LOOK_HELD_MS;
    // Input reloads the countdown without a word to the holds: a look that
    // comes early finds the time left and waits again.
    const int ahead = LookAheadSeconds(state, warnSeconds);
    return state.countdown > ahead ? (state.countdown - ahead) * 1000 : 0;
}
