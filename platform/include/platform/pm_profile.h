// User profile services. Every Prf* call forwards to the installed
// ProfileService; the real one is the INI-style file store of
// platform/services (profile_store.*), tests install a recording fake.
#pragma once

#include "platform/pm_types.h"

class ProfileService {
public:
    virtual ~ProfileService() = default;

    // Copies at most *size bytes of the entry into buffer and sets *size to the
    // entry's full length; FALSE when the entry is absent or damaged.
    virtual BOOL QueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size) = 0;
    virtual BOOL WriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size) = 0;
    virtual SHORT QueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue) = 0;
    // Copies the string (or the default) into buffer, at most size - 1 characters
    // and the NUL; returns the number of bytes copied, NUL included.
    virtual ULONG QueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue,
                                     char* buffer, ULONG size) = 0;
};

ProfileService* SetProfileService(ProfileService* service);

BOOL PrfQueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size);
BOOL PrfWriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size);
SHORT PrfQueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue);
ULONG PrfQueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue, char* buffer,
                            ULONG size);
