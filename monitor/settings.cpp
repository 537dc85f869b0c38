// SPDX-License-Identifier: MIT
// The settings record and the window rectangle: loading them from the user
// profile (with the default size and place worked out from the clock text),
// saving them, and handing the saver its fields. Entries are raw
// little-endian images, recognised by size.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/pm_profile.h"
#include "platform/pm_window.h"

#include "national_format.h"
#include "orvane.h"
#include "program_state.h"
#include "settings.h"
#include "tessmir.h"

static_assert(std::endian::native == std::endian::little, "profile images are little-endian");

CONFIGRECORD<> ConfigRecord;
RECTL windowRect;
USHORT settingsDialogId;

namespace {

constexpr ULONG POSITION_SIZE = 16;
constexpr ULONG CONFIG_SIZE = 18;
static_assert(sizeof(CONFIGRECORD<USHORT>) == CONFIG_SIZE);

struct TextExtent {
    LONG width;
    LONG height; // 19/8 of a text line: the client area's height
};

TextExtent MeasureClockText()
{
    char text[64];
    POINTL box[TXTBOX_COUNT] = {};
    HPS hps = WinGetPS(clientWindow);
    FormatNow(text, 63);
    GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
    WinReleasePS(hps);
    return {box[TXTBOX_BOTTOMRIGHT].x - box[TXTBOX_BOTTOMLEFT].x,
            ((box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y) * 19) / 8};
}

bool ReadStoredPosition()
{
    ULONG size = POSITION_SIZE;
    return PrfQueryProfileData(HINI_USERPROFILE, APP_NAME, "Position", &windowRect, &size) && size == POSITION_SIZE;
}

// A stored window keeps its height and vertical place; its width follows the
// clock text, anchored on the right when it would come near the screen's edge.
// Any 16 bytes are a stored rectangle, so the sums with its edges wrap.
void FitStoredWindow(LONG textWidth, LONG screenCx)
{
    WinCalcFrameRect(frameWindow, &windowRect, TRUE);
    if (WrappedSum<LONG>(windowRect.xLeft, textWidth) >= screenCx - 32)
        windowRect.xLeft = WrappedSum<LONG>(windowRect.xRight, -int64_t{textWidth});
    else
        windowRect.xRight = WrappedSum<LONG>(windowRect.xLeft, textWidth);
}

void PlaceDefaultWindow(const TextExtent& text, LONG screenCx, LONG screenCy)
{
    windowRect.xRight = screenCx - 8;
    windowRect.xLeft = screenCx - 8 - text.width;
    windowRect.yTop = screenCy - 8;
    windowRect.yBottom = screenCy - 8 - text.height;
}

// A stored record is used as it is, but for the zeros its rules read as the default.
void MendStoredZeros(CONFIGRECORD<USHORT>& stored)
{
    for (const CONFIGFIELD<USHORT>& row : CONFIG_FIELDS<USHORT>)
        if (row.rule == NONZERO_NUMBER && stored.*row.field == 0)
            stored.*row.field = row.initial;
}

} // namespace

CONFIGRECORD<USHORT> StoredConfig()
{
    CONFIGRECORD<USHORT> stored;
    ULONG size = CONFIG_SIZE;
    if (PrfQueryProfileData(HINI_USERPROFILE, APP_NAME, "Config", &stored, &size) && size == CONFIG_SIZE)
        MendStoredZeros(stored);
    else
        stored = DEFAULT_CONFIG;
    // With no memory display, free memory is asked of the system once a second.
    if (osMajorVersion >= SAVER_ONLY_VERSION) {
        stored.beanCount = 0;
        stored.updateInterval = 1;
    }
    return stored;
}

CONFIGRECORD<USHORT> SnapshotConfig()
{
    CONFIGRECORD<USHORT> snapshot = {};
    for (size_t i = 0; i < CONFIG_FIELD_COUNT; ++i)
        snapshot.*CONFIG_FIELDS<USHORT>[i].field = ConfigRecord.*CONFIG_FIELDS<std::atomic<USHORT>>[i].field;
    return snapshot;
}

void StoreConfig(const CONFIGRECORD<USHORT>& values)
{
    for (size_t i = 0; i < CONFIG_FIELD_COUNT; ++i)
        ConfigRecord.*CONFIG_FIELDS<std::atomic<USHORT>>[i].field = values.*CONFIG_FIELDS<USHORT>[i].field;
}

void LoadSettings()
{
    const TextExtent text = MeasureClockText();
    const LONG screenCx = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenCy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    if (ReadStoredPosition())
        FitStoredWindow(text.width, screenCx);
    else
        PlaceDefaultWindow(text, screenCx, screenCy);
    WinCalcFrameRect(frameWindow, &windowRect, FALSE);

    StoreConfig(StoredConfig());
    settingsDialogId = osMajorVersion >= SAVER_ONLY_VERSION ? IDD_SETTINGS_SAVER : IDD_SETTINGS_FULL;
}

void SaveSettings()
{
    const CONFIGRECORD<USHORT> image = SnapshotConfig();
    PrfWriteProfileData(HINI_USERPROFILE, APP_NAME, "Position", &windowRect, POSITION_SIZE);
    PrfWriteProfileData(HINI_USERPROFILE, APP_NAME, "Config", &image, CONFIG_SIZE);
}

void AdjustSaver()
{
    ADJUSTSAVER(ConfigRecord.saverEnabled, ConfigRecord.saverDelay, ConfigRecord.blank8514, ConfigRecord.blankVGA,
                ConfigRecord.blankEGA, ConfigRecord.blankMono);
}
