// SPDX-License-Identifier: MIT
// SaverControl through the hook: the same messages the input listener
// delivers, so the countdown, the corners and the blank stay the library's.
#include "saver_control.h"
#include "tessmir.h"

namespace {

constexpr USHORT PM_REMOVE = 0x0001;

class HookSaverControl final : public SaverControl {
public:
    HookSaverControl(PFNHOOK hook, saverhost::PFNSAVERSTATE reader) : hook_(hook), reader_(reader) {}

    saverhost::SaverState State() override
    {
        saverhost::SaverState state;
        if (reader_)
            reader_(&state);
        return state;
    }

    // A key released: the hook only asks which message it is.
    void Activity() override
    {
        QMSG qmsg{};
        qmsg.msg = WM_CHAR;
        qmsg.mp1 = MPFROM2SHORT(KC_KEYUP, 1);
        hook_(0, &qmsg, PM_REMOVE);
    }

    // The pointer in the blank corner (origin at the lower left); a pointer
    // resting in the hold corner is put back there, so the hold it had stays.
    std::string Input() override { return saverhost::InputDescription(); }

    void Blank() override
    {
        const saverhost::SaverState state = State();
        Pointer(state.screenCx - 1, state.screenCy - 1);
        if (state.cornerHold)
            Pointer(state.screenCx - 1, 0);
    }

    void SetDelay(int seconds) override
    {
        const saverhost::SaverState s = State();
        ADJUSTSAVER(s.enabled, static_cast<uint16_t>(seconds), s.blank8514, s.blankVGA, s.blankEGA, s.blankMono);
    }

private:
    void Pointer(int x, int y)
    {
        QMSG qmsg{};
        qmsg.msg = WM_MOUSEMOVE;
        qmsg.mp1 = MPFROM2SHORT(static_cast<SHORT>(x), static_cast<SHORT>(y));
        hook_(0, &qmsg, PM_REMOVE);
    }

    PFNHOOK hook_;
    saverhost::PFNSAVERSTATE reader_;
};

} // namespace

std::unique_ptr<SaverControl> MakeHookSaverControl(PFNHOOK hook, saverhost::PFNSAVERSTATE reader)
{
    return std::make_unique<HookSaverControl>(hook, reader);
}
