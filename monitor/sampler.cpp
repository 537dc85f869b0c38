// SPDX-License-Identifier: MIT
// The free-memory sampler: a low-priority thread that measures free memory over
// and over, either by asking the system for its largest free block or by bean
// counting (allocating segments until memory runs short), and publishes the
// figure for the next paint.
#include "platform/cp_services.h"

#include "program_state.h"
#include "sampler.h"
#include "settings.h"

std::atomic<uint64_t> freeBytes;
std::atomic<USHORT> countCapped;

namespace {
constexpr USHORT MAX_SEGMENTS = 512;
constexpr uint64_t SEGMENT_LIMIT = 65536;
}

void CountFreeMemory()
{
    SEL segments[MAX_SEGMENTS];
    USHORT held = 0;
    ULONG total = 0;
    while (held < MAX_SEGMENTS) {
        uint64_t avail = 0;
        DosMemAvail(&avail);
        if (avail < ConfigRecord.minimumSize)
            break;
        const ULONG request = static_cast<ULONG>(avail < SEGMENT_LIMIT ? avail : SEGMENT_LIMIT);
        // The allocator takes a 16-bit size, 0 standing for 65536.
        if (DosAllocSeg(static_cast<USHORT>(request), &segments[held], SEG_NONSHARED) != 0)
            break;
        total += request;
        ++held;
    }
    freeBytes = total;
    countCapped = held == MAX_SEGMENTS ? 1 : 0;
    while (held > 0)
        DosFreeSeg(segments[--held]);
}

void SampleFreeMemory()
{
    if (ConfigRecord.beanCount) {
        CountFreeMemory();
    } else {
        uint64_t avail = freeBytes;
        DosMemAvail(&avail);
        freeBytes = avail;
    }
    DosSleep(static_cast<ULONG>(ConfigRecord.updateInterval) * 1000u);
}

void MemorySamplerThread()
{
    DosSetPrty(PRTYS_THREAD, PRTYC_REGULAR, PRTYD_MINIMUM, samplerThreadId);
    for (;;)
        SampleFreeMemory();
}
