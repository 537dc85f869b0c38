// SPDX-License-Identifier: MIT
// The hook's activity from the compositor's idle notifications; see
// activity_feed.h.
#include "activity_feed.h"

namespace {

// The message is taken off the queue: the hook's last word on it.
constexpr USHORT PM_REMOVE = 0x0001;

} // namespace

bool ActivityFeed::Start(PFNHOOK hook, std::string* why)
{
    if (!compositor_.Connect(IDLE_MS, why))
        return false;
    hook_ = hook;
    idle_ = false;
    return true;
}

void ActivityFeed::Ready(ULONG time)
{
    for (IdleNews news : compositor_.Receive()) {
        if (!hook_)
            return;
        switch (news) {
        case IdleNews::Idled: idle_ = true; break;
        case IdleNews::Resumed:
            idle_ = false;
            Feed(time);
            break;
        case IdleNews::Lost: // the session is going: nobody types into it
            Stop();
            break;
        }
    }
}

void ActivityFeed::Tick(ULONG time)
{
    if (hook_ && !idle_)
        Feed(time);
}

void ActivityFeed::PointerAt(PointerCorner corner, ULONG time, int cx, int cy)
{
    if (!hook_)
        return;
    switch (corner) {
    case PointerCorner::Blank:
        Pointer(cx - 1, cy - 1, time);
        idle_ = true;
        break;
    case PointerCorner::Hold: Pointer(cx - 1, 0, time); break;
    case PointerCorner::Out:
        // The hook takes a position it saw last for no move at all.
        awayLeft_ = !awayLeft_;
        Pointer(cx / 2 - (awayLeft_ ? 1 : 0), cy / 2, time);
        break;
    }
}

void ActivityFeed::Stop()
{
    compositor_.Disconnect();
    hook_ = nullptr;
}

// The pointer at (x, y), in the screen's bottom-left frame.
void ActivityFeed::Pointer(int x, int y, ULONG time)
{
    QMSG qmsg{};
    qmsg.msg = WM_MOUSEMOVE;
    qmsg.mp1 = MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y));
    qmsg.time = time;
    qmsg.ptl = POINTL{x, y};
    hook_(0, &qmsg, PM_REMOVE);
}

// A key's press, as the X listener makes it of a raw key event.
void ActivityFeed::Feed(ULONG time)
{
    QMSG qmsg{};
    qmsg.msg = WM_CHAR;
    qmsg.mp1 = MPFROM2SHORT(KC_SCANCODE, 1);
    qmsg.time = time;
    hook_(0, &qmsg, PM_REMOVE);
}
