// SPDX-License-Identifier: MIT
// Translation of raw X input events into the twelve input messages of the
// hook. Pure: the listener feeds it, the tests feed it tables.
#include "input_messages.h"

#include <X11/extensions/XInput2.h>

namespace {

// The X keycode is the hardware scan code plus 8.
constexpr int KEYCODE_OFFSET = 8;

USHORT ButtonMessage(int button, bool press)
{
    switch (button) {
    case 1:
        return press ? WM_BUTTON1DOWN : WM_BUTTON1UP;
    case 3:
        return press ? WM_BUTTON2DOWN : WM_BUTTON2UP;
    default: // the middle button, the wheel and every further button
        return press ? WM_BUTTON3DOWN : WM_BUTTON3UP;
    }
}

MPARAM KeyFlags(int keycode, bool press)
{
    USHORT flags = KC_SCANCODE | (press ? 0 : KC_KEYUP);
    auto scanCode = static_cast<USHORT>((keycode - KEYCODE_OFFSET) & 0xFF);
    return MPFROM2SHORT(flags, static_cast<USHORT>(1 | (scanCode << 8)));
}

} // namespace

bool KeyOrButtonMessage(int evtype, int detail, ULONG time, QMSG* qmsg)
{
    *qmsg = QMSG{};
    qmsg->time = time;
    switch (evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
        qmsg->msg = WM_CHAR;
        qmsg->mp1 = KeyFlags(detail, evtype == XI_RawKeyPress);
        return true;
    case XI_RawButtonPress:
    case XI_RawButtonRelease:
        qmsg->msg = ButtonMessage(detail, evtype == XI_RawButtonPress);
        return true;
    default:
        return false;
    }
}

QMSG PointerMessage(int rootX, int rootY, int screenHeight, ULONG time)
{
    QMSG qmsg{};
    LONG y = screenHeight - 1 - rootY;
    qmsg.msg = WM_MOUSEMOVE;
    qmsg.mp1 = MPFROM2SHORT(static_cast<USHORT>(rootX), static_cast<USHORT>(y));
    qmsg.time = time;
    qmsg.ptl = POINTL{rootX, y};
    return qmsg;
}
