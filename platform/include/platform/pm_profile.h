// SPDX-License-Identifier: MIT
// User profile services. Each Prf* call is defined once, on the INI-style
// file store of platform/services (profile_store.*); the program's unit tests
// link the recording fake in its place.
#pragma once

#include "platform/pm_types.h"

// Copies at most *size bytes of the entry into buffer and sets *size to the
// entry's full length; FALSE when the entry is absent or damaged.
BOOL PrfQueryProfileData(HINI ini, const char* app, const char* key, void* buffer, ULONG* size);
BOOL PrfWriteProfileData(HINI ini, const char* app, const char* key, const void* data, ULONG size);
SHORT PrfQueryProfileInt(HINI ini, const char* app, const char* key, SHORT defaultValue);
// Copies the string (or the default) into buffer, at most size - 1 characters
// and the NUL; returns the number of bytes copied, NUL included.
ULONG PrfQueryProfileString(HINI ini, const char* app, const char* key, const char* defaultValue, char* buffer,
                            ULONG size);
