// Forwards every profile call to the installed ProfileService.
#include "platform/pm_profile.h"

namespace {
// Not owned by this file. The Prf* calls below use it unchecked, so a service must be installed
// before the first of them and stay alive while it is installed.
ProfileService* installed = nullptr;
}

// Hands back the service it replaces, null the first time, so a caller can put the earlier one
// back afterwards.
ProfileService* SetProfileService(ProfileService* service)
{
    ProfileService* previous = installed;
    installed = service;
    return previous;
}

BOOL PrfQueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size)
{
    return installed->QueryProfileData(ini, app, key, buffer, size);
}
BOOL PrfWriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size)
{
    return installed->WriteProfileData(ini, app, key, data, size);
}
SHORT PrfQueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue)
{
    return installed->QueryProfileInt(ini, app, key, defaultValue);
}
ULONG PrfQueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue, char* buffer,
                            ULONG size)
{
    return installed->QueryProfileString(ini, app, key, defaultValue, buffer, size);
}
