// SPDX-License-Identifier: MIT
// The clock line's format from the national settings, and the time in it.
#pragma once

#include <cstddef>
#include <ctime>

extern char dateTimeFormat[64];
void BuildDateTimeFormat();
size_t FormatNow(char* buffer, size_t capacity);
size_t FormatLocalTime(char* buffer, size_t capacity, const struct tm& local);
