// SPDX-License-Identifier: MIT
// The four exports of libtessmir.so and the countdown. orvane installs the
// saver at start, hands it the saver settings, ticks it once a second and
// removes it at exit; the countdown counts those ticks and blanks the screen
// when it runs out while the desktop is in the foreground.
#include <atomic>

#include "blank_dispatch.h"
#include "countdown_tell.h"
#include "input_hook.h"
#include "platform/pm_types.h"
#include "platform/saver_host.h"
#include "shared_data.h"
#include "tessmir.h"

using namespace saverhost;

// The information segment is this process's view of the system, so unlike
// the rest of the state it is not shared.
static GINFOSEG* globalInfoSeg = nullptr;

static bool DesktopInForeground()
{
    if (!globalInfoSeg)
        return false;
    BYTE current = std::atomic_ref<BYTE>(globalInfoSeg->sgCurrent).load();
    BYTE groups = std::atomic_ref<BYTE>(globalInfoSeg->sgMax).load();
    if (current == DESKTOP_GROUP)
        return true;
    // On the saver-only platform only the desktop's own screen group counts.
    return SaverData().osMajorVersion < SAVER_ONLY_VERSION && current >= groups;
}

// One step down unless the countdown has run out or stands below 0. A reload
// by the hook between the load and the store wins: the step is dropped.
static int16_t CountDown()
{
    std::atomic<int16_t>& countdown = SaverData().countdown;
    int16_t count = countdown.load();
    if (count > 0 && countdown.compare_exchange_strong(count, static_cast<int16_t>(count - 1))) {
        --count;
        TellCountdownMoved();
    }
    return count;
}

uint16_t INSTALLSAVER()
{
    TessmirShared& data = SaverData();
    data.hookInstalled = 0;
    HMODULE module = 0;
    if (DosGetModHandle(data.moduleName, &module) != 0)
        return data.hookInstalled;
    data.saverModule = module;
    // On the system queue (0), so the hook sees the input of every queue.
    data.hookInstalled = WinSetHook(0, 0, HK_INPUT, SaverInputHook, module);
    void* localInfoSeg = nullptr;
    DosGetInfoSeg(&globalInfoSeg, &localInfoSeg);
    USHORT version = 0;
    DosGetVersion(&version);
    data.osMajorVersion = version >> 8;
    data.screenCx = static_cast<int16_t>(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    data.screenCy = static_cast<int16_t>(WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    return data.hookInstalled;
}

uint16_t ADVANCESAVER()
{
    TessmirShared& data = SaverData();
    if (data.cornerHold != 0 || data.screenBlanked != 0 || data.saverEnabled == 0)
        return data.screenBlanked;
    if (CountDown() != 0)
        return data.screenBlanked;
    if (DesktopInForeground())
        BlankScreen();
    return data.screenBlanked;
}

uint16_t ADJUSTSAVER(uint16_t saverEnabled, uint16_t saverDelay, uint16_t blank8514, uint16_t blankVGA,
                     uint16_t blankEGA, uint16_t blankMono)
{
    TessmirShared& data = SaverData();
    data.saverEnabled = saverEnabled;
    data.countdown = static_cast<int16_t>(saverDelay);
    data.countdownReload = static_cast<int16_t>(saverDelay);
    data.blank8514 = blank8514;
    data.blankVGA = blankVGA;
    data.blankEGA = blankEGA;
    data.blankMono = blankMono;
    TellCountdownMoved();
    return 1;
}

uint16_t REMOVESAVER()
{
    TessmirShared& data = SaverData();
    if (data.hookInstalled != 0)
        WinReleaseHook(0, 0, HK_INPUT, SaverInputHook, data.saverModule);
    return data.hookInstalled;
}
