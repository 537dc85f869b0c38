// SPDX-License-Identifier: MIT
// When the holds ask logind for idle inhibitors. logind says nothing when
// one is taken or given back, and asking once a second would wake the bus
// and logind all day for a question that matters only as the countdown runs
// out: so the look comes in its last seconds (from the second before its
// warning, when one is set, so a hold keeps the warning away too), and again
// every few seconds while an inhibitor holds, to see it go.
#pragma once

#include "platform/saver_host.h"

// How many seconds before the blank the first look comes, at the least.
constexpr int LOOK_AHEAD_S = 2;
// Between the looks of the last seconds: the X server's recorded requests
// are asked for at each, so a hold asked then is seen before the blank;
// logind at most once every LOOK_AGAIN_MS.
constexpr int LOOK_CLOSE_MS = 100;
constexpr int LOOK_AGAIN_MS = 1000;
// While an inhibitor holds.
constexpr int LOOK_HELD_MS = 2000;
// With the saver off: only to see it come back on.
constexpr int LOOK_OFF_MS = 10000;

// Milliseconds until the next look; 0: look now; -1: not until the screen is
// lit again (a dark screen is left dark, as for every hold). `warnSeconds`:
// the warning's [System] WarnSeconds, 0 without one.
int NextInhibitorLookMs(const saverhost::SaverState& state, bool heldByInhibitor, int warnSeconds);
