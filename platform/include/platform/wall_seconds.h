// SPDX-License-Identifier: MIT
// Times on the wall clock (CLOCK_REALTIME) in nanoseconds since the epoch, and
// where whole seconds fall on it: the one-second timer ticks just after a
// second turns over and the sampler wakes just before, so the clock shows the
// same second as every other clock on the desktop.
#pragma once

#include <cstdint>

constexpr int64_t NANOS_PER_SECOND = 1000000000;

// Now on the wall clock.
int64_t WallClockNow();
// The first whole second strictly after t.
int64_t FirstWholeSecondAfter(int64_t t);
// Where a sleep of duration (at least a second) that starts at now ends: lead
// before the whole second nearest to now + duration + lead. So a sleep taken
// just after such a point (up to half a second after) lasts the whole
// duration from it, and a first sleep from anywhere ends on the grid within
// half a second of its length. Never earlier than now.
int64_t AlignedWakeUp(int64_t now, int64_t duration, int64_t lead);
