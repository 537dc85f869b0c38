// SPDX-License-Identifier: MIT
// Applying the settings the profile holds now. A save of this copy's own
// dialog reads back the live record and changes nothing, so no save is ever
// applied twice and no countdown restarts for it.
#include "settings_reload.h"

#include <cstring>

#include "platform/pm_profile_watch.h"

#include "program_state.h"
#include "settings.h"

void ApplySavedSettings()
{
    const CONFIGRECORD<USHORT> stored = StoredConfig();
    const CONFIGRECORD<USHORT> live = SnapshotConfig();
    if (std::memcmp(&stored, &live, sizeof stored) == 0)
        return;
    StoreConfig(stored);
    if (saverInstalled)
        AdjustSaver();
}

void WatchSavedSettings() { PrfWatchProfile(HINI_USERPROFILE, ApplySavedSettings); }
