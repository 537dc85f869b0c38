// SPDX-License-Identifier: MIT
// Platform settings: the [System] section of the user profile. Nothing here is
// ever written; an absent or damaged key means the default.
#include "platform/system_settings.h"

#include "platform/pm_types.h"
#include "platform/profile_store.h"
#include "profile_text.h"

namespace {

std::optional<std::string> SystemEntry(const char* key)
{
    static ProfileStore profile{std::string()};
    return profile.Entry("System", key);
}

} // namespace

int SystemSettingInt(const char* key, int defaultValue)
{
    const std::optional<std::string> entry = SystemEntry(key);
    return entry ? ProfileNumber(*entry).value_or(defaultValue) : defaultValue;
}

std::string SystemSettingString(const char* key, const char* defaultValue)
{
    const std::optional<std::string> entry = SystemEntry(key);
    return entry ? std::string(entry->c_str()) : std::string(defaultValue ? defaultValue : "");
}

unsigned short SystemVersionWord()
{
    const int major = SystemSettingInt("Version", FULL_VERSION);
    return static_cast<unsigned short>((major >= 0 && major <= 255 ? major : FULL_VERSION) << 8);
}
