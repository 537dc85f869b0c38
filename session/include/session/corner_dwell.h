// SPDX-License-Identifier: MIT
// [System] CornerDwell: the blank corner fires only once the pointer has
// rested in it that many milliseconds. The input sources hand every pointer
// report through here before the hook sees it: a report in the blank corner
// is held back until it has lain there the dwell, then goes to the hook,
// which blanks as it always does; after that the corner is spent until the
// pointer has left it, and reports in it go nowhere. A report outside the
// corner drops whatever was held back and goes at once. With a dwell of 0
// (the default) every report goes through as it came. The hold corner and
// keys and buttons are never held back.
#pragma once

#include <functional>

#include "platform/pm_types.h"

class CornerDwell {
public:
    using Deliver = std::function<void()>;
    // Arms the one timer: Rested() is due `ms` from now; a negative ms disarms it.
    using Arm = std::function<void(int ms)>;

    CornerDwell(int dwellMs, Arm arm) : dwellMs_(dwellMs), arm_(std::move(arm)) {}

    // One pointer report, and whether it lies in the blank corner.
    void Pointer(bool inBlankCorner, Deliver deliver);
    // The timer ran out: the report held back goes to the hook now.
    void Rested();
    int DwellMs() const { return dwellMs_; }

private:
    const int dwellMs_;
    const Arm arm_;
    Deliver held_;       // the latest report resting in the corner
    bool spent_ = false; // fired, and the pointer has not left since
};

// The hook's blank corner, in its frame (origin at the lower left) and its
// 16-bit sums: the right-most column's top three pixels on a screen of cx x cy.
bool InBlankCorner(LONG x, LONG y, LONG cx, LONG cy);

// [System] CornerDwell in milliseconds, 0 when absent, negative or not a number.
int CornerDwellSetting();

// The X input listener's pointer reports, on the library's loop. Started as
// the listener attaches (the setting read then, its timer made on the loop),
// stopped as it detaches, or (loopRuns false) after the loop dropped its
// timers itself. Not started, reports go through as they came.
void StartPointerDwell();
void StopPointerDwell(bool loopRuns);
void DwellPointer(QMSG& qmsg, LONG cx, LONG cy, const std::function<void(QMSG&)>& deliver);
