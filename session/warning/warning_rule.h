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
// everything; the countdown itself stays the library's.
#pragma once

#include <cstdint>

#include "platform/saver_host.h"
#include "session/warning_dim.h"

// How often the countdown is looked at during the warning: input shows as a
// countdown that went back up.
constexpr int WARNING_LOOK_MS = 50;
// How often a countdown that cannot reach the warning now (in the hold
// corner, switched off, run out without a blank) is looked at again.
constexpr int WARNING_IDLE_LOOK_MS = 1000;
// The longest the dim waits for the cover after the blank.
constexpr int COVER_WAIT_MS = 1000;
// How long after the turn of a second the countdown's step may still come.
constexpr int TICK_WINDOW_MS = 200;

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

class WarningRule {
public:
    WarningRule(WarningDim& dim, WarningCommand& command, int warnSeconds)
        : dim_(dim), command_(command), warnSeconds_(warnSeconds)
    {
    }

    // After every change and when it asked to be: the milliseconds until it
    // wants to look again, -1 when only a change can matter.
    int Look(const WarningView& view);
    // The dim and the command ended; the rule stands as before a warning.
    void End();
    bool Running() const { return running_; }

private:
    int Waiting(const WarningView& view);
    int Warning(const WarningView& view);
    int AfterBlank(const WarningView& view);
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
