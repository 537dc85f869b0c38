// SPDX-License-Identifier: MIT
// Stands in for libtessmir.so's exports in the program's unit tests: each call
// goes to the recording platform's journal.
#include "recording_platform.h"
#include "tessmir.h"

uint16_t INSTALLSAVER()
{
    RecordingPlatform::current->Record("INSTALLSAVER");
    return RecordingPlatform::current->installSaverResult;
}

uint16_t ADVANCESAVER()
{
    RecordingPlatform::current->Record("ADVANCESAVER");
    return 0;
}

uint16_t ADJUSTSAVER(uint16_t saverEnabled, uint16_t saverDelay, uint16_t blank8514, uint16_t blankVGA,
                     uint16_t blankEGA, uint16_t blankMono)
{
    RecordingPlatform::current->Record(
        CallText("ADJUSTSAVER", saverEnabled, saverDelay, blank8514, blankVGA, blankEGA, blankMono));
    return 1;
}

uint16_t REMOVESAVER()
{
    RecordingPlatform::current->Record("REMOVESAVER");
    return RecordingPlatform::current->installSaverResult;
}
