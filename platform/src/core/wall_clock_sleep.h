// Sleeps of whole seconds that end just before a second turns over on the
// wall clock, so that the sampler's figure is fresh at the tick that paints it
// and the machine wakes once a second for both.
#pragma once

#include <cstdint>

// Sleeps about duration nanoseconds (at least a second), ending
// wallSecondLead before a whole second (AlignedWakeUp). Taken again right
// after it ends, it lasts exactly duration. When the wall clock is set
// meanwhile (a step, a resume), the rest of the sleep is moved to the new
// grid and the whole still lasts about duration.
void SleepToWallSecond(int64_t duration);

// A bean count (about 4 ms) publishes its figure before the tick's paint.
constexpr int64_t wallSecondLead = 5000000;
