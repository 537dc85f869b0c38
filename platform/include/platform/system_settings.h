// SPDX-License-Identifier: MIT
// Platform settings from the [System] section of the user profile: the reported
// system version, the port backend, the emulated display adapters. The program
// itself reads none of these; the platform layer and the saver library do.
#pragma once

#include <string>

// The value under key, or defaultValue when the key is absent or not a number.
int SystemSettingInt(const char* key, int defaultValue);
std::string SystemSettingString(const char* key, const char* defaultValue);

// The system version both the program and the saver library report, as
// DosGetVersion's word (major in the high byte): [System] Version when it is
// a number from 0 to 255, else 10.
unsigned short SystemVersionWord();
