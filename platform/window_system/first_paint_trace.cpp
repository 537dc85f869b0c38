// SPDX-License-Identifier: MIT
// The moment of the first paint, for the start-up benchmark; see
// first_paint_trace.h.
#include "first_paint_trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

void TraceFirstPaint()
{
    // Asked once: every later paint returns at the first test.
    static bool asked = false;
    if (asked)
        return;
    asked = true;
    if (!std::getenv("ORVANE_TRACE_FIRST_PAINT"))
        return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
}
