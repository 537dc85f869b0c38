// The settings record: its live copy, the window's rectangle, and their load
// from and save to the profile.
#pragma once

#include <atomic>

#include "platform/pm_types.h"

// The settings in field order, as a plain snapshot.
struct ConfigValues {
    USHORT updateInterval;
    USHORT minimumSize;
    USHORT beanCount;
    USHORT saverEnabled;
    USHORT blank8514;
    USHORT blankVGA;
    USHORT blankEGA;
    USHORT blankMono;
    USHORT saverDelay;
};
constexpr ConfigValues DEFAULT_CONFIG = {1, 1024, 0, 1, 1, 1, 1, 1, 300};

// The live settings; the sampler thread reads three fields while the window
// thread may write them, so each is a whole 16-bit atomic.
struct CONFIGRECORD {
    std::atomic<USHORT> updateInterval;
    std::atomic<USHORT> minimumSize;
    std::atomic<USHORT> beanCount;
    std::atomic<USHORT> saverEnabled;
    std::atomic<USHORT> blank8514;
    std::atomic<USHORT> blankVGA;
    std::atomic<USHORT> blankEGA;
    std::atomic<USHORT> blankMono;
    std::atomic<USHORT> saverDelay;
};
static_assert(sizeof(CONFIGRECORD) == 18, "the stored settings record is 18 bytes");

extern CONFIGRECORD ConfigRecord;
extern RECTL windowRect;
extern USHORT settingsDialogId;

ConfigValues SnapshotConfig();
void StoreConfig(const ConfigValues& values);
void LoadSettings();
void SaveSettings();
