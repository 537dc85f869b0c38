// SPDX-License-Identifier: MIT
// The window's two lines: the clock band and the free-memory text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pm_types.h"

void PaintDisplay(HWND hwnd);
LONG ClockBandOffset(LONG height);
void FormatMemoryText(char* buffer, size_t capacity, uint64_t bytes, USHORT beanCount, USHORT capped);
