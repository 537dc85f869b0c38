// SPDX-License-Identifier: MIT
// The blank and unblank dispatch. The adapter flags are read at the time of
// each call; screenBlanked changes before any adapter routine runs. The test
// and change of screenBlanked and the adapter sequence after it run under the
// area's dispatch lock, so a blank on a tick and a restore from the input hook
// in another thread or process never interleave their port sequences.
#include "blank_dispatch.h"

#include <cerrno>

#include "adapter_routines.h"
#include "countdown_tell.h"
#include "shared_data.h"

// One adapter family: its flag and its pair of routines.
struct AdapterEntry {
    std::atomic<uint16_t> TessmirShared::*flag;
    void (*blank)();
    void (*restore)();
};

// flag                        blank            restore
static const AdapterEntry ADAPTERS[] = {
    {&TessmirShared::blank8514, Blank8514Dac, Restore8514Dac},
    {&TessmirShared::blankVGA, BlankVgaDac, RestoreVgaDac},
    {&TessmirShared::blankEGA, BlankEgaAttr, UnblankEgaAttr},
    {&TessmirShared::blankMono, BlankMonoCrtc, UnblankMonoCrtc},
};

// A holder that died mid-sequence leaves the lock to the next caller; the
// next blank or restore puts the adapters right again.
static bool LockDispatch(TessmirShared& data)
{
    int result = pthread_mutex_lock(&data.dispatchLock);
    if (result == EOWNERDEAD)
        result = pthread_mutex_consistent(&data.dispatchLock);
    return result == 0;
}

static void UnlockDispatch(TessmirShared& data, bool locked)
{
    if (locked)
        pthread_mutex_unlock(&data.dispatchLock);
}

// Turns screenBlanked to `blanked` and runs the matching routine of every
// enabled adapter; nothing when it already had that value.
static void SwitchScreen(uint16_t blanked)
{
    TessmirShared& data = SaverData();
    bool locked = LockDispatch(data);
    const bool switching = (data.screenBlanked.load() != 0) != (blanked != 0);
    if (switching) {
        data.screenBlanked = blanked;
        for (const AdapterEntry& adapter : ADAPTERS)
            if ((data.*adapter.flag).load() != 0)
                (blanked ? adapter.blank : adapter.restore)();
    }
    UnlockDispatch(data, locked);
    if (switching)
        TellCountdownMoved();
}

void BlankScreen() { SwitchScreen(1); }

void UnblankScreen() { SwitchScreen(0); }
