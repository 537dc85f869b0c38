// SPDX-License-Identifier: MIT
// The dialog facility's answers to calls that name no open dialog, no
// template or no device: refused without a window being built or a crash.
#include <gtest/gtest.h>

#include "dialog_facility.h"
#include "platform/pm_window.h"

namespace {

constexpr USHORT DID_ERROR = 0xFFFF;
// A nonzero handle that no test opens a dialog under, so lookups must fail on the handle's value
// and not merely on a zero check.
constexpr HWND UNKNOWN = 0x7FFF1234;

// Global because CountingProc is a plain function with no access to the fixture; SetUp resets it
// so that counts do not carry over between tests.
int procedureCalls = 0;

MRESULT CountingProc(HWND, USHORT, MPARAM, MPARAM)
{
    ++procedureCalls;
    return 0;
}

const DLGITEM items[] = {{DlgItemKind::PushButton, "~Ok", DID_OK, 4, 4, 40, 12}};
const DLGTEMPLATE known = {300, "Known", 0, 0, 60, 30, items, 1};
// The table holds pointers and is registered with an explicit count of 1, so template 300 is the
// one id that can be found.
const DLGTEMPLATE* const templates[] = {&known};

class DialogFacilityRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        procedureCalls = 0;
        SetDialogTemplates(templates, 1);
    }
    // Clears the registration so that this file's table does not stay in force for later tests.
    void TearDown() override { SetDialogTemplates(nullptr, 0); }
};

TEST_F(DialogFacilityRefusals, DialogBoxWithoutTemplateOrProcedureFails)
{
    // Each call has one fault of its own: id 301 is not registered, module 7 is not the module 0
    // that the last call uses with id 300, and the last has no procedure. The final count shows
    // that the procedure never ran.
    EXPECT_EQ(DialogBox(HWND_DESKTOP, UNKNOWN, CountingProc, 0, 301, nullptr), DID_ERROR);
    EXPECT_EQ(DialogBox(HWND_DESKTOP, UNKNOWN, CountingProc, 7, 300, nullptr), DID_ERROR); // another module
    EXPECT_EQ(DialogBox(HWND_DESKTOP, UNKNOWN, nullptr, 0, 300, nullptr), DID_ERROR);
    EXPECT_EQ(procedureCalls, 0);
}

TEST_F(DialogFacilityRefusals, CallsOnAWindowThatIsNoDialogDoNothing)
{
    // Starts at 99 so that the later check for 0 proves the failed query cleared the output and
    // did not leave it untouched.
    SHORT value = 99;
    EXPECT_EQ(DialogItemWindow(UNKNOWN, DID_OK), 0u);
    EXPECT_EQ(DialogDismiss(UNKNOWN, 1), FALSE);
    EXPECT_EQ(DialogQueryItemShort(UNKNOWN, DID_OK, &value, FALSE), FALSE);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(DialogQueryItemShort(UNKNOWN, DID_OK, nullptr, FALSE), FALSE);
    EXPECT_EQ(DialogSetItemShort(UNKNOWN, DID_OK, 5, FALSE), FALSE);
    EXPECT_EQ(DialogItemMessage(UNKNOWN, BM_QUERYCHECK, 0, 0), 0u);
    EXPECT_EQ(DialogItemMessage(UNKNOWN, BM_SETCHECK, 1, 0), 0u);
    EXPECT_EQ(DialogSetPresParam(UNKNOWN, PP_FONTNAMESIZE, 11, "12.Tms Rmn"), FALSE);
    EXPECT_EQ(DialogDefaultProc(UNKNOWN, WM_COMMAND, DID_OK, 0), 0u);
}

TEST_F(DialogFacilityRefusals, DeviceQueriesNeedADeviceAndRoom)
{
    // Filled with -1 so that a refused query that still wrote to the first element would show.
    LONG values[2] = {-1, -1};
    EXPECT_EQ(DialogOpenWindowDC(0), 0u);
    EXPECT_EQ(DialogQueryCaps(0, CAPS_HORIZONTAL_FONT_RES, 1, values), FALSE);
    EXPECT_EQ(DialogQueryCaps(DialogOpenWindowDC(UNKNOWN), CAPS_HORIZONTAL_FONT_RES, 1, nullptr), FALSE);
    EXPECT_EQ(DialogQueryCaps(DialogOpenWindowDC(UNKNOWN), CAPS_HORIZONTAL_FONT_RES, -1, values), FALSE);
    EXPECT_EQ(values[0], -1);
}

} // namespace
