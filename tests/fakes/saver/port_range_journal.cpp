// SPDX-License-Identifier: MIT
// The journaling port bus of the dispatch tests.
#include "port_range_journal.h"

#include <cstdio>

#include "shared_data.h"

// Journals granted port ranges and plays the adapter's reads. The vectors are guarded by the mutex
// and returned as copies, while the counters and the retrace bit are atomics used outside it.
std::vector<std::string> PortRangeJournal::Requests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<uint16_t> PortRangeJournal::BlankedAtRequests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return blankedAtRequests_;
}

USHORT PortRangeJournal::Access(USHORT, USHORT release, USHORT first, USHORT last)
{
    if (release == PORTS_RELEASE) {
        --held_;
        return 0;
    }
    // The old count is tested: a request arriving while one range is held sees 1 and counts as an
    // overlap.
    if (held_++ != 0)
        ++overlaps_;
    char range[16];
    std::snprintf(range, sizeof range, "%X-%X", first, last);
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(range);
    blankedAtRequests_.push_back(SaverData().screenBlanked);
    return 0;
}

BYTE PortRangeJournal::In(USHORT port)
{
    switch (port) {
    case 0x3BA:
        // Successive reads give 0x80, 0, 0x80.
        return retrace_ ^= 0x80;
    case 0x3B5:
        return 0;
    default:
        return 0xFF;
    }
}

void PortRangeJournal::Out(USHORT, BYTE) {}
