// SPDX-License-Identifier: MIT
// Key-up routing; see held_keys.h.
#include "held_keys.h"

bool HeldKeys::Admit(const QMSG& qmsg)
{
    const USHORT flags = SHORT1FROMMP(qmsg.mp1);
    if (qmsg.msg != WM_CHAR || !(flags & KC_SCANCODE))
        return true;
    const auto key = std::make_pair(qmsg.hwnd, static_cast<BYTE>(qmsg.mp1 >> 24));
    if (!(flags & KC_KEYUP)) {
        down_.insert(key);
        return true;
    }
    // The set holds a key once however often its key-down repeats, so the first key-up removes it
    // and a second is refused.
    return down_.erase(key) != 0;
}
