// SPDX-License-Identifier: MIT
// Which keys went down in the program's windows. A key-up reaches a window
// only if that window took the key-down and no modal loop (a dialog, a move)
// has taken the keyboard since: the release of the Enter that closed a dialog,
// or of the F10 that opened one, must not act on the main window a second time.
// Keys are told apart by the scan code in the top byte of WM_CHAR's mp1.
#pragma once

#include <set>
#include <utility>

#include "platform/pm_types.h"

class HeldKeys {
public:
    // False for a key-up whose key-down this window did not take; notes every
    // key-down. Messages other than WM_CHAR, and characters without a scan
    // code (posted by a program), always pass.
    bool Admit(const QMSG& qmsg);
    // A modal loop took the keyboard: the keys now down belong to it.
    void Forget() { down_.clear(); }

private:
    std::set<std::pair<HWND, BYTE>> down_;
};
