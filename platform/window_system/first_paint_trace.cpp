#include "first_paint_trace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

void TraceFirstPaint()
{
    static bool traced = false;
    if (traced || !std::getenv("ORVANE_TRACE_FIRST_PAINT"))
        return;
    traced = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
}
