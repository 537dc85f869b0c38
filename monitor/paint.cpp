// SPDX-License-Identifier: MIT
// Draws the window's two lines: the clock in the upper band and the free
// memory in the lower band, each centred in its band, both in full on every
// paint.
#include <cinttypes>
#include <cstdio>

#include "platform/pm_window.h"

#include "national_format.h"
#include "paint.h"
#include "sampler.h"
#include "settings.h"

namespace {
constexpr USHORT LINE_FLAGS = DT_CENTER | DT_VCENTER | DT_ERASERECT;
}

// The bands overlap by about 1/19 of the window; each is about 10/19 high.
LONG ClockBandOffset(LONG height)
{
    return (9 * height) / 19;
}

// Whole KiB, then " +" for a bean count stopped at its cap or " *" for one
// stopped by memory; no suffix for the system's own report.
void FormatMemoryText(char* buffer, size_t capacity, uint64_t bytes, USHORT beanCount, USHORT capped)
{
    const char* suffix = beanCount == 0 ? "" : capped ? " +" : " *";
    std::snprintf(buffer, capacity, "%" PRIu64 "k free%s", bytes >> 10, suffix);
}

void PaintDisplay(HWND hwnd)
{
    char text[64];
    RECTL client;
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    WinQueryWindowRect(hwnd, &client);
    FormatNow(text, 63);
    const LONG offset = ClockBandOffset(client.yTop);

    RECTL line = client;
    line.yBottom += offset;
    WinDrawText(hps, -1, text, &line, CLR_NEUTRAL, CLR_BACKGROUND, LINE_FLAGS);

    const uint64_t bytes = freeBytes;
    const USHORT capped = countCapped;
    FormatMemoryText(text, sizeof text, bytes, ConfigRecord.beanCount, capped);
    line = client;
    line.yTop -= offset;
    WinDrawText(hps, -1, text, &line, CLR_NEUTRAL, CLR_BACKGROUND, LINE_FLAGS);
    WinEndPaint(hps);
}
