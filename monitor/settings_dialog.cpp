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
#include "tessmir.h"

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

void FillDialog(HWND dialog)
{
    StyleDescription(dialog);
    const ConfigValues config = SnapshotConfig();
    if (osMajorVersion < SAVER_ONLY_VERSION) {
        SetCheck(dialog, ID_BEANCOUNT, config.beanCount);
        WinSetDlgItemShort(dialog, ID_MINIMUMSIZE, config.minimumSize, FALSE);
        WinSetDlgItemShort(dialog, ID_UPDATEINTERVAL, config.updateInterval, FALSE);
    }
    SetCheck(dialog, ID_SAVERENABLED, config.saverEnabled);
    WinSetDlgItemShort(dialog, ID_SAVERDELAY, config.saverDelay, FALSE);
    SetCheck(dialog, ID_BLANK8514, config.blank8514);
    SetCheck(dialog, ID_BLANKVGA, config.blankVGA);
    SetCheck(dialog, ID_BLANKEGA, config.blankEGA);
    SetCheck(dialog, ID_BLANKMONO, config.blankMono);
}

ConfigValues ReadDialog(HWND dialog, bool memoryGroup)
{
    ConfigValues read = {};
    if (memoryGroup) {
        read.beanCount = QueryCheck(dialog, ID_BEANCOUNT);
        read.minimumSize = QueryNumber(dialog, ID_MINIMUMSIZE);
        read.updateInterval = QueryNumber(dialog, ID_UPDATEINTERVAL);
    }
    read.saverEnabled = QueryCheck(dialog, ID_SAVERENABLED);
    read.saverDelay = QueryNumber(dialog, ID_SAVERDELAY);
    read.blank8514 = QueryCheck(dialog, ID_BLANK8514);
    read.blankVGA = QueryCheck(dialog, ID_BLANKVGA);
    read.blankEGA = QueryCheck(dialog, ID_BLANKEGA);
    read.blankMono = QueryCheck(dialog, ID_BLANKMONO);
    return read;
}

void ApplyDialog(HWND dialog)
{
    const bool memoryGroup = osMajorVersion < SAVER_ONLY_VERSION;
    const ConfigValues config = ApplyDialogValues(SnapshotConfig(), ReadDialog(dialog, memoryGroup), memoryGroup);
    StoreConfig(config);
    if (saverInstalled)
        ADJUSTSAVER(config.saverEnabled, config.saverDelay, config.blank8514, config.blankVGA, config.blankEGA,
                    config.blankMono);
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
