// SPDX-License-Identifier: MIT
// Turns an FLTK key event into the parameters of WM_CHAR:
//   mp1 = KC_* flags | repeat count (1) << 16 | scan code << 24
//   mp2 = character code | virtual key code << 16
// Printable keys carry KC_CHAR and their character; Enter, Backspace, Tab, Esc
// and space carry both KC_CHAR and KC_VIRTUALKEY; function, cursor and shift
// keys carry KC_VIRTUALKEY alone. A release repeats the character of its press.
#pragma once

#include <string_view>

#include "platform/pm_types.h"

struct KeyStroke {
    int key;               // Fl::event_key()
    std::string_view text; // Fl::event_text(), UTF-8
    int state;             // Fl::event_state()
    BYTE scanCode;         // the X key code less 8
    bool release;
};

struct CharParams {
    MPARAM mp1;
    MPARAM mp2;
};

// The virtual key of an FLTK key, 0 for keys that have none.
USHORT VirtualKeyOf(int key);

class KeyTranslator {
public:
    CharParams Translate(const KeyStroke& stroke);

private:
    USHORT pressedChar_[256] = {};
};
