// SPDX-License-Identifier: MIT
// Whole seconds on the wall clock; see wall_seconds.h.
#include "platform/wall_seconds.h"

#include <time.h>

int64_t WallClockNow()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * NANOS_PER_SECOND + now.tv_nsec;
}

namespace {

// Rounds down, also before 1970 (a clock set far back must not tick early).
int64_t WholeSecondAtOrBefore(int64_t t)
{
    const int64_t rest = t % NANOS_PER_SECOND;
    return t - (rest < 0 ? rest + NANOS_PER_SECOND : rest);
}

}

int64_t FirstWholeSecondAfter(int64_t t) { return WholeSecondAtOrBefore(t) + NANOS_PER_SECOND; }

int64_t AlignedWakeUp(int64_t now, int64_t duration, int64_t lead)
{
    const int64_t wakeUp = WholeSecondAtOrBefore(now + duration + lead + NANOS_PER_SECOND / 2) - lead;
    return wakeUp >= now ? wakeUp : wakeUp + NANOS_PER_SECOND;
}
