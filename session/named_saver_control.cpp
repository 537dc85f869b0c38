// SPDX-License-Identifier: MIT
// SaverControl through the library's named calls (platform/saver_host.h's
// SaverCalls), so the countdown, the corners and the blank stay the library's.
#include "session/display_backend.h"
#include "session/saver_control.h"
#include "tessmir.h"

namespace {

// Forwards requests to a table of optional calls copied at construction; where a call is absent,
// the request does nothing. Two requests bypass the table: Input asks InputDescription, and
// SetDelay goes through ADJUSTSAVER, with State supplying the other settings.
class NamedSaverControl final : public SaverControl {
public:
    explicit NamedSaverControl(const saverhost::SaverCalls& calls) : calls_(calls) {}

    saverhost::SaverState State() override
    {
        // With no state call, the caller gets the struct as constructed.
        saverhost::SaverState state;
        if (calls_.state)
            calls_.state(&state);
        return state;
    }

    void Activity() override
    {
        if (calls_.activity)
            calls_.activity();
    }

    std::string Input() override { return InputDescription(); }

    void Blank() override
    {
        if (calls_.blankNow)
            calls_.blankNow();
    }

    void SetDelay(int seconds) override
    {
        const saverhost::SaverState s = State();
        // ADJUSTSAVER takes the settings together, so the current ones are passed back beside the
        // new delay, which must fit 16 bits: 0 to 65535.
        ADJUSTSAVER(s.enabled, static_cast<uint16_t>(seconds), s.blank8514, s.blankVGA, s.blankEGA, s.blankMono);
    }

    void TellMoves(bool on) override
    {
        if (calls_.tellMoves)
            calls_.tellMoves(on);
    }

private:
    saverhost::SaverCalls calls_;
};

} // namespace

std::unique_ptr<SaverControl> MakeNamedSaverControl(const saverhost::SaverCalls& calls)
{
    return std::make_unique<NamedSaverControl>(calls);
}
