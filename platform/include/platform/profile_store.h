// SPDX-License-Identifier: MIT
// The user profile as one INI-style text file: a [Section] per application,
// "key = value" lines. Written values are "hex:" and two lowercase hex digits
// a byte; values people write by hand may be plain text. Every query reads the
// file afresh; every write replaces it atomically and leaves all other lines
// byte for byte as they were. The national settings ("PM_National") fall back
// to the user's LC_TIME locale where the file is silent. The Prf*
// calls (pm_profile.h) are answered by the store of the user's own file.
#pragma once

#include <optional>
#include <string>

#include "platform/national_locale.h"
#include "platform/pm_profile.h"

// $XDG_CONFIG_HOME/orvane/profile.ini, or ~/.config/orvane/profile.ini when
// XDG_CONFIG_HOME is unset, empty or relative; empty when no home is known.
std::string UserProfilePath();

class ProfileStore {
public:
    // An empty path stands for UserProfilePath(), looked up afresh at every call.
    // national answers for the "PM_National" keys the file does not hold.
    explicit ProfileStore(std::string path, NationalSettings (*national)() = UserLocaleNational);

    // Only HINI_USERPROFILE names this store; any other handle finds nothing.
    BOOL QueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size);
    BOOL WriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size);
    SHORT QueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue);
    ULONG QueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue, char* buffer,
                             ULONG size);

    // The bytes of the entry; nullopt when it is absent or damaged.
    std::optional<std::string> Entry(const char* app, const char* key) const;

private:
    std::string Path() const;
    std::optional<std::string> FileEntry(const char* app, const char* key) const;

    std::string path_;
    NationalSettings (*national_)();
};
