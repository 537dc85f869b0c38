// SPDX-License-Identifier: MIT
// Text of a dialog's number fields read and written as 16-bit decimal numbers
// (WinQueryDlgItemShort / WinSetDlgItemShort). Pure functions, no widgets.
#pragma once

#include <string>
#include <string_view>

#include "platform/pm_types.h"

struct DialogNumber {
    SHORT value; // the number read; an unsigned reading is stored as its bit pattern
    bool exact;  // the whole text, blanks aside, was a number in range
};

DialogNumber ReadDialogNumber(std::string_view text, bool isSigned);
std::string WriteDialogNumber(USHORT value, bool isSigned);
