// SPDX-License-Identifier: MIT
// The input hook: decides from each input message whether the user is active,
// and keeps the two hot corners in the right-most pixel column. Positions are
// signed 16-bit, origin at the lower left; the remembered position is the last
// one outside both corners, so a pointer resting in a corner keeps counting as
// new there.
#include "input_hook.h"

#include "blank_dispatch.h"
#include "countdown_tell.h"
#include "shared_data.h"

void UserActivity()
{
    TessmirShared& data = SaverData();
    data.countdown = data.countdownReload.load();
    if (data.screenBlanked.load() != 0)
        UnblankScreen();
    TellCountdownMoved();
}

// The corner limits, worked out in 16 bits like the positions.
static bool InRightColumn(TessmirShared& data, int16_t x) { return x > static_cast<int16_t>(data.screenCx - 2); }

static bool InHoldCorner(TessmirShared& data, int16_t x, int16_t y) { return InRightColumn(data, x) && y < 2; }

static bool InBlankCorner(TessmirShared& data, int16_t x, int16_t y)
{
    return InRightColumn(data, x) && y > static_cast<int16_t>(data.screenCy - 4);
}

static void PointerMoved(MPARAM mp1)
{
    TessmirShared& data = SaverData();
    auto x = static_cast<int16_t>(SHORT1FROMMP(mp1));
    auto y = static_cast<int16_t>(SHORT2FROMMP(mp1));
    if (x == data.lastPointerX.load() && y == data.lastPointerY.load())
        return;
    // Written only when it changes: a locked store on every motion message
    // would cost more than the rest of the hook.
    const uint16_t hold = InHoldCorner(data, x, y) ? 1 : 0;
    if (data.cornerHold.load() != hold) {
        data.cornerHold = hold;
        TellCountdownMoved();
    }
    if (hold)
        return;
    if (InBlankCorner(data, x, y)) {
        BlankScreen();
        return;
    }
    // Only the hook reads the remembered position back.
    data.lastPointerX.store(x, std::memory_order_relaxed);
    data.lastPointerY.store(y, std::memory_order_relaxed);
    UserActivity();
}

BOOL SaverInputHook(HAB, QMSG* qmsg, USHORT)
{
    switch (qmsg->msg) {
    case WM_MOUSEMOVE:
        PointerMoved(qmsg->mp1);
        break;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
    case WM_CHAR:
    case WM_VIOCHAR:
        UserActivity();
        break;
    default: // double clicks and everything outside the input range
        break;
    }
    return FALSE;
}
