// The settings record and the window rectangle: loading them from the user
// profile (with the default size and place worked out from the clock text),
// and saving them. Entries are raw little-endian images, recognised by size.
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/pm_profile.h"
#include "platform/pm_window.h"

#include "national_format.h"
#include "orvane.h"
#include "program_state.h"
#include "settings.h"

static_assert(std::endian::native == std::endian::little, "profile images are little-endian");

CONFIGRECORD ConfigRecord;
RECTL windowRect;
USHORT settingsDialogId;

namespace {

constexpr ULONG POSITION_SIZE = 16;
constexpr ULONG CONFIG_SIZE = 18;
static_assert(sizeof(ConfigValues) == CONFIG_SIZE);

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

void LoadConfig()
{
    ConfigValues stored;
    ULONG size = CONFIG_SIZE;
    if (PrfQueryProfileData(HINI_USERPROFILE, APP_NAME, "Config", &stored, &size) && size == CONFIG_SIZE) {
        // The dialog never stores 0; from a damaged or hand-made profile it
        // would leave the sampler without a pause, busy on a whole CPU.
        if (stored.updateInterval == 0)
            stored.updateInterval = DEFAULT_CONFIG.updateInterval;
        StoreConfig(stored);
    } else {
        StoreConfig(DEFAULT_CONFIG);
    }
}

} // namespace

ConfigValues SnapshotConfig()
{
    return {ConfigRecord.updateInterval, ConfigRecord.minimumSize, ConfigRecord.beanCount,
            ConfigRecord.saverEnabled,   ConfigRecord.blank8514,   ConfigRecord.blankVGA,
            ConfigRecord.blankEGA,       ConfigRecord.blankMono,   ConfigRecord.saverDelay};
}

void StoreConfig(const ConfigValues& values)
{
    ConfigRecord.updateInterval = values.updateInterval;
    ConfigRecord.minimumSize = values.minimumSize;
    ConfigRecord.beanCount = values.beanCount;
    ConfigRecord.saverEnabled = values.saverEnabled;
    ConfigRecord.blank8514 = values.blank8514;
    ConfigRecord.blankVGA = values.blankVGA;
    ConfigRecord.blankEGA = values.blankEGA;
    ConfigRecord.blankMono = values.blankMono;
    ConfigRecord.saverDelay = values.saverDelay;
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

    LoadConfig();
    // With no memory display, free memory is asked of the system once a second.
    if (osMajorVersion >= SAVER_ONLY_VERSION) {
        ConfigRecord.beanCount = 0;
        ConfigRecord.updateInterval = 1;
    }
    settingsDialogId = osMajorVersion >= SAVER_ONLY_VERSION ? IDD_SETTINGS_SAVER : IDD_SETTINGS_FULL;
}

void SaveSettings()
{
    const ConfigValues image = SnapshotConfig();
    PrfWriteProfileData(HINI_USERPROFILE, APP_NAME, "Position", &windowRect, POSITION_SIZE);
    PrfWriteProfileData(HINI_USERPROFILE, APP_NAME, "Config", &image, CONFIG_SIZE);
}
