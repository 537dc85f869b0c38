// SPDX-License-Identifier: MIT
// The warning before the blank ([System] WarnSeconds): the last seconds of
// the countdown dim the screen step by step towards black, and a command
// ([System] WarnCommand) runs while they do. The warning takes the last
// WarnSeconds of the countdown, or, when that is as long as the delay or
// longer, the whole countdown from its first step without input. Anything
// that holds the countdown calls it off at once: input (which reloads it, so
// the countdown goes back up), the hold corner, a hold, a saver switched off;
// the dim goes and the command is ended. When the countdown blanks, the dim
// stays until the cover is up, so the lit desktop never shows between.
// WarnSeconds 0: nothing, ever. Single-threaded: the library's loop calls
// everything; the countdown itself stays the library's. The rule looks when
// told: by the library, of the countdown's moves, while it asks for them
// (from the step before the warning on); by the holds and the cover, of
// theirs; and on a timer only for the dim's next step, the cover's wait, and
// the look between steps that comes before the warning.
#pragma once

#include <cstdint>

#include "platform/saver_host.h"
#include "session/warning_dim.h"

// The longest the dim waits for the cover after the blank.
constexpr int COVER_WAIT_MS = 1000;
// Half a second after the turn of a wall-clock second its step of the
// countdown has surely come, and the next is as far: a look between steps.
constexpr int BETWEEN_STEPS_MS = 500;

// The warning's command; the real one runs [System] WarnCommand.
class WarningCommand {
public:
    virtual ~WarningCommand() = default;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// What the rule looks at.
struct WarningView {
    saverhost::SaverState state;
    bool held = false;    // a hold keeps the countdown at its delay
    bool coverUp = false; // the cover is on the screen
    int64_t nowMs = 0;    // a steady clock
    int msIntoSecond = 0; // of the wall clock, whose turns step the countdown
};

// What the rule waits for until it looks again: its timer (ms, -1 none), and
// whether the library is to tell it of the countdown's moves.
struct WarningWake {
    int ms = -1;
    bool told = false;
    bool operator==(const WarningWake&) const = default;
};

class WarningRule {
public:
    WarningRule(WarningDim& dim, WarningCommand& command, int warnSeconds)
        : dim_(dim), command_(command), warnSeconds_(warnSeconds)
    {
    }

    // After every change it is told of and when its timer rings.
    WarningWake Look(const WarningView& view);
    // The dim and the command ended; the rule stands as before a warning.
    void End();
    bool Running() const { return running_; }
    int Seconds() const { return warnSeconds_; }

private:
    WarningWake Waiting(const WarningView& view);
    WarningWake Warning(const WarningView& view);
    WarningWake AfterBlank(const WarningView& view);
    int NextStepMs(int64_t nowMs) const;
    int Span(const saverhost::SaverState& state) const;
    bool CalledOff(const WarningView& view) const;
    void Begin(const WarningView& view);
    int Step(int64_t nowMs) const;

    WarningDim& dim_;
    WarningCommand& command_;
    const int warnSeconds_;
    bool running_ = false;
    bool dimmed_ = false; // shown, maybe waiting for the cover
    int lastCount_ = 0;
    int64_t startMs_ = 0;
    int64_t blankMs_ = 0;
    int64_t lengthMs_ = 1;
    int step_ = 0;
};
