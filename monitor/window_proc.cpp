// SPDX-License-Identifier: MIT
// The client window's procedure: the one-second tick (saver and repaint),
// painting, saving on request, opening the settings dialog and starting a move.
#include "platform/pm_window.h"

#include "paint.h"
#include "program_state.h"
#include "settings.h"
#include "settings_dialog.h"
#include "tessmir.h"
#include "track_move.h"
#include "window_proc.h"

namespace {

void OpenSettingsDialog(HWND owner)
{
    WinDlgBox(HWND_DESKTOP, owner, SettingsDlgProc, 0, settingsDialogId, nullptr);
}

void Tick(HWND hwnd)
{
    if (saverInstalled)
        ADVANCESAVER();
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Space and Enter as characters, F10 as a key, open the dialog; Alt+F7 moves.
// Key-up messages are not told apart from key-down ones.
void HandleKey(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const USHORT flags = SHORT1FROMMP(mp1);
    const USHORT character = SHORT1FROMMP(mp2);
    const USHORT virtualKey = SHORT2FROMMP(mp2);
    if (flags & KC_CHAR) {
        if (character == 0x20 || character == 0x0D)
            OpenSettingsDialog(hwnd);
    } else if (flags & KC_VIRTUALKEY) {
        if (virtualKey == VK_F10)
            OpenSettingsDialog(hwnd);
        if ((flags & KC_ALT) && virtualKey == VK_F7)
            TrackMove(frameWindow);
    }
}

} // namespace

MRESULT MainWindowProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_PAINT:
        PaintDisplay(hwnd);
        return 0;
    case WM_TIMER:
        Tick(hwnd);
        return 0;
    case WM_SAVEAPPLICATION:
        SaveSettings();
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_BUTTON1DOWN:
        WinDefWindowProc(hwnd, msg, mp1, mp2);
        TrackMove(frameWindow);
        return 0;
    case WM_BUTTON1DBLCLK:
        OpenSettingsDialog(hwnd);
        return 0;
    case WM_CHAR:
        HandleKey(hwnd, mp1, mp2);
        return 0;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
