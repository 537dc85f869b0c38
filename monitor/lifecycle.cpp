// SPDX-License-Identifier: MIT
// orvane's entry routine: starts the sampler thread, builds the clock format,
// sets up the window, loads the settings, installs the saver and runs the
// one-second timer and the message loop; then takes it all down in reverse.
#include <cstdint>

#include "platform/cp_services.h"
#include "platform/pm_window.h"

#include "lifecycle.h"
#include "national_format.h"
#include "orvane.h"
#include "program_state.h"
#include "sampler.h"
#include "settings.h"
#include "settings_reload.h"
#include "tessmir.h"
#include "window_proc.h"

namespace {

// Dialog border, task-list entry, no byte alignment: no title bar, no menus.
ULONG frameCreateFlags = FCF_DLGBORDER | FCF_TASKLIST | FCF_NOBYTEALIGN;

// The sampler's stack. A Linux thread needs more than a few KiB (its TLS lives
// at the top of a caller-supplied stack), so it is far larger than the 1 KiB
// selector table the sampler keeps on it.
alignas(64) BYTE samplerStack[64 * 1024];

void CreateMainWindow()
{
    anchorBlock = WinInitialize(0);
    messageQueue = WinCreateMsgQueue(anchorBlock, 0);
    WinRegisterClass(anchorBlock, APP_NAME, MainWindowProc, 0, 0);
    frameWindow = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &frameCreateFlags, APP_NAME, nullptr, 0, 0, 0,
                                     &clientWindow);
}

// The window system takes 16 bits of each; a stored rectangle may hold any
// values, so its extent wraps like the rest.
void PlaceMainWindow()
{
    const SHORT cx = WrappedSum<SHORT>(windowRect.xRight, -int64_t{windowRect.xLeft});
    const SHORT cy = WrappedSum<SHORT>(windowRect.yTop, -int64_t{windowRect.yBottom});
    WinSetWindowPos(frameWindow, 0, static_cast<SHORT>(windowRect.xLeft), static_cast<SHORT>(windowRect.yBottom), cx,
                    cy, SWP_SIZE | SWP_MOVE);
}

void InstallSaver()
{
    if (INSTALLSAVER() == 0)
        return;
    AdjustSaver();
    saverInstalled = 1;
}

void RunMessageLoop()
{
    QMSG qmsg;
    while (WinGetMsg(anchorBlock, &qmsg, 0, 0, 0))
        WinDispatchMsg(anchorBlock, &qmsg);
}

void TearDown()
{
    if (saverInstalled)
        REMOVESAVER();
    WinDestroyWindow(frameWindow);
    WinDestroyMsgQueue(messageQueue);
    WinTerminate(anchorBlock);
}

} // namespace

SHORT OrvaneMain()
{
    if (DosCreateThread(MemorySamplerThread, &samplerThreadId, samplerStack + sizeof samplerStack,
                        sizeof samplerStack) != 0)
        return -1;
    BuildDateTimeFormat();
    CreateMainWindow();
    LoadSettings();
    PlaceMainWindow();
    InstallSaver();
    WatchSavedSettings();
    if (WinStartTimer(anchorBlock, clientWindow, TIMER_ID, 1000)) {
        RunMessageLoop();
        WinStopTimer(anchorBlock, clientWindow, TIMER_ID);
    } else {
        WinMessageBox(HWND_DESKTOP, clientWindow, "No timer available.", APP_NAME, 0, MB_OK | MB_ICONEXCLAMATION);
    }
    TearDown();
    return 0;
}
