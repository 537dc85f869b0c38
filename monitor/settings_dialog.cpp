// SPDX-License-Identifier: MIT
// The About and settings dialog's procedure: fills the controls from the live
// record, and on "Ok" reads them back, applies the rules, hands the saver its
// values and saves; "Cancel" changes nothing; "Terminate" ends the program.
#include <cstring>

#include "platform/pm_window.h"

#include "orvane.h"
#include "program_state.h"
#include "settings.h"
#include "settings_dialog.h"
#include "settings_rules.h"

LONG cachedFontRes;

namespace {

// The descriptive line's face, for displays below and from 100 dpi.
const char* const DESCRIPTION_FONTS[] = {"12.Tms Rmn", "12.Tms Rmn"};
const ULONG DESCRIPTION_COLOUR = 0x00FF0000; // pure red

void SetCheck(HWND dialog, USHORT id, USHORT state)
{
    WinSendMsg(WinWindowFromID(dialog, id), BM_SETCHECK, MPFROMSHORT(state), 0);
}

USHORT QueryCheck(HWND dialog, USHORT id)
{
    return static_cast<USHORT>(WinSendMsg(WinWindowFromID(dialog, id), BM_QUERYCHECK, 0, 0));
}

USHORT QueryNumber(HWND dialog, USHORT id)
{
    SHORT value = 0;
    WinQueryDlgItemShort(dialog, id, &value, FALSE);
    return static_cast<USHORT>(value);
}

void StyleDescription(HWND dialog)
{
    if (cachedFontRes == 0)
        DevQueryCaps(WinOpenWindowDC(dialog), CAPS_HORIZONTAL_FONT_RES, 1, &cachedFontRes);
    const char* font = DESCRIPTION_FONTS[cachedFontRes < 100 ? 0 : 1];
    HWND description = WinWindowFromID(dialog, ID_DESCRIPTION);
    WinSetPresParam(description, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font);
    WinSetPresParam(description, PP_FOREGROUNDCOLOR, sizeof DESCRIPTION_COLOUR, &DESCRIPTION_COLOUR);
}

// The saver-only platform's dialog has no memory display.
bool MemoryGroupShown() { return osMajorVersion < SAVER_ONLY_VERSION; }

void FillDialog(HWND dialog)
{
    StyleDescription(dialog);
    const CONFIGRECORD<USHORT> config = SnapshotConfig();
    const bool memoryGroup = MemoryGroupShown();
    for (const CONFIGFIELD<USHORT>& row : CONFIG_FIELDS<USHORT>) {
        if (!HasControl(row, memoryGroup))
            continue;
        if (row.rule == CHECK_STATE)
            SetCheck(dialog, row.control, config.*row.field);
        else
            WinSetDlgItemShort(dialog, row.control, config.*row.field, FALSE);
    }
}

// The controls' values; fields without a control are left 0.
CONFIGRECORD<USHORT> ReadDialog(HWND dialog, bool memoryGroup)
{
    CONFIGRECORD<USHORT> read = {};
    for (const CONFIGFIELD<USHORT>& row : CONFIG_FIELDS<USHORT>) {
        if (!HasControl(row, memoryGroup))
            continue;
        read.*row.field = row.rule == CHECK_STATE ? QueryCheck(dialog, row.control) : QueryNumber(dialog, row.control);
    }
    return read;
}

void ApplyDialog(HWND dialog)
{
    const bool memoryGroup = MemoryGroupShown();
    StoreConfig(ApplyDialogValues(SnapshotConfig(), ReadDialog(dialog, memoryGroup), memoryGroup));
    if (saverInstalled)
        AdjustSaver();
    SaveSettings();
    WinDismissDlg(dialog, 1);
}

void EndProgram(HWND dialog)
{
    WinDismissDlg(dialog, 1);
    WinSendMsg(clientWindow, WM_CLOSE, 0, 0);
}

MRESULT Command(HWND dialog, USHORT command)
{
    switch (command) {
    case DID_OK:
        ApplyDialog(dialog);
        break;
    case DID_CANCEL:
        WinDismissDlg(dialog, 1);
        break;
    case ID_TERMINATE:
        EndProgram(dialog);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace

MRESULT SettingsDlgProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_INITDLG:
        FillDialog(hwnd);
        return 0;
    case WM_COMMAND:
        return Command(hwnd, SHORT1FROMMP(mp1));
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}
