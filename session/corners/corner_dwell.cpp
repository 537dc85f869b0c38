// SPDX-License-Identifier: MIT
// The dwell in the blank corner (session/corner_dwell.h), and the X input
// listener's one instance of it on the library's loop.
#include "session/corner_dwell.h"

#include <memory>

#include "platform/saver_loop.h"
#include "platform/system_settings.h"

void CornerDwell::Pointer(bool inBlankCorner, Deliver deliver)
{
    if (dwellMs_ <= 0) {
        deliver();
        return;
    }
    if (!inBlankCorner) {
        if (held_)
            arm_(-1);
        held_ = nullptr;
        spent_ = false;
        deliver();
        return;
    }
    if (spent_)
        return;
    // Moves inside the corner are rest: the timer runs from the first.
    if (!held_)
        arm_(dwellMs_);
    held_ = std::move(deliver);
}

void CornerDwell::Rested()
{
    if (!held_)
        return;
    spent_ = true;
    const Deliver deliver = std::move(held_);
    held_ = nullptr;
    deliver();
}

bool InBlankCorner(LONG x, LONG y, LONG cx, LONG cy)
{
    const auto x16 = static_cast<int16_t>(x), y16 = static_cast<int16_t>(y);
    return x16 > static_cast<int16_t>(cx - 2) && y16 > static_cast<int16_t>(cy - 4);
}

int CornerDwellSetting()
{
    const int ms = SystemSettingInt("CornerDwell", 0);
    return ms > 0 ? ms : 0;
}

namespace {

// The loop's own, while the listener runs; it outlives a program's exit, which
// runs on another thread while the loop may still use it.
std::unique_ptr<CornerDwell>& listenerDwell = *new std::unique_ptr<CornerDwell>;
int listenerTimer = 0;

} // namespace

void StartPointerDwell()
{
    listenerTimer = saverloop::AddTimer([] { listenerDwell->Rested(); });
    listenerDwell = std::make_unique<CornerDwell>(CornerDwellSetting(),
                                                  [](int ms) { saverloop::SetTimer(listenerTimer, ms); });
}

void StopPointerDwell(bool loopRuns)
{
    if (loopRuns && listenerDwell)
        saverloop::RemoveTimer(listenerTimer);
    listenerDwell.reset();
}

void DwellPointer(QMSG& qmsg, LONG cx, LONG cy, const std::function<void(QMSG&)>& deliver)
{
    if (!listenerDwell) {
        deliver(qmsg);
        return;
    }
    const auto x = static_cast<int16_t>(SHORT1FROMMP(qmsg.mp1)), y = static_cast<int16_t>(SHORT2FROMMP(qmsg.mp1));
    listenerDwell->Pointer(InBlankCorner(x, y, cx, cy), [qmsg, deliver]() mutable { deliver(qmsg); });
}
