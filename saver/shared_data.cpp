// SPDX-License-Identifier: MIT
// The library's data area: which one is in use, its initial values and its
// identification. Until the load routine attaches the per-user shared area
// (or when that cannot be trusted) the library works on a private area of
// this process, so it always works, only without sharing its state.
#include "shared_data.h"

#include <cstring>
#include <new>

#include "platform/saver_host.h"

static TessmirShared* current = nullptr;

// The file in the user's runtime folder that every process maps.
static const char* const SHARED_AREA_NAME = "tessmir.shared";

static TessmirShared& PrivateSaverData()
{
    static TessmirShared area;
    [[maybe_unused]] static bool initialised = (InitialiseSaverData(area), true);
    return area;
}

static void InitialiseDispatchLock(pthread_mutex_t& lock)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&lock, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

TessmirShared& SaverData() { return current ? *current : PrivateSaverData(); }

void UseSaverData(TessmirShared* data) { current = data; }

void InitialiseSaverData(TessmirShared& data)
{
    new (&data) TessmirShared{};
    data.countdown = -1;
    data.countdownReload = 32767;
    std::strcpy(data.moduleName, "TESSMIR");
    InitialiseDispatchLock(data.dispatchLock);
    data.layoutSize = sizeof(TessmirShared);
    data.magic = TESSMIR_MAGIC;
}

bool SaverDataTrusted(const TessmirShared& data)
{
    return data.magic == TESSMIR_MAGIC && data.layoutSize == sizeof(TessmirShared);
}

void AttachSharedSaverData()
{
    void* area = saverhost::MapSharedArea(
        SHARED_AREA_NAME, sizeof(TessmirShared), [](void* fresh) { InitialiseSaverData(*static_cast<TessmirShared*>(fresh)); },
        [](const void* found) { return SaverDataTrusted(*static_cast<const TessmirShared*>(found)); });
    if (area)
        UseSaverData(static_cast<TessmirShared*>(area));
}
