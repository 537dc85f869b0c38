// SPDX-License-Identifier: MIT
// The warning before the blank; see warning_rule.h.
#include "warning_rule.h"

#include <algorithm>

int WarningRule::Look(const WarningView& view)
{
    if (running_)
        return Warning(view);
    if (dimmed_)
        return AfterBlank(view);
    return Waiting(view);
}

void WarningRule::End()
{
    if (running_ || dimmed_) {
        dim_.Hide();
        command_.Stop();
    }
    running_ = false;
    dimmed_ = false;
    step_ = 0;
}

// The countdown's last seconds that warn: WarnSeconds, or all but the
// reloaded value itself, which any input sets.
int WarningRule::Span(const saverhost::SaverState& state) const { return std::min(warnSeconds_, state.reload - 1); }

// Before a warning: when the countdown will reach the warning's span, it is
// looked at just after the step that brings it there.
int WarningRule::Waiting(const WarningView& view)
{
    const saverhost::SaverState& s = view.state;
    // Under a lock the cover stays while the picture is lit: the locker's.
    if (warnSeconds_ <= 0 || s.blanked || view.held || view.coverUp)
        return -1;
    if (!s.enabled || s.cornerHold || s.countdown <= 0 || Span(s) <= 0)
        return WARNING_IDLE_LOOK_MS;
    const int steps = s.countdown - Span(s);
    if (steps <= 0) {
        Begin(view);
        return WARNING_LOOK_MS;
    }
    // This second's step is due now: looked for until it comes.
    if (steps == 1 && view.msIntoSecond < TICK_WINDOW_MS)
        return WARNING_LOOK_MS;
    return steps * 1000 - view.msIntoSecond + WARNING_LOOK_MS;
}

void WarningRule::Begin(const WarningView& view)
{
    running_ = true;
    dimmed_ = true;
    lastCount_ = view.state.countdown;
    startMs_ = view.nowMs;
    lengthMs_ = std::max<int64_t>(int64_t{view.state.countdown} * 1000 - view.msIntoSecond, WARNING_LOOK_MS);
    step_ = Step(view.nowMs);
    dim_.Show(step_);
    command_.Start();
}

bool WarningRule::CalledOff(const WarningView& view) const
{
    const saverhost::SaverState& s = view.state;
    return view.held || s.cornerHold || !s.enabled || s.countdown < 0 || s.countdown > lastCount_;
}

int WarningRule::Warning(const WarningView& view)
{
    if (view.state.blanked) {
        running_ = false;
        blankMs_ = view.nowMs;
        return AfterBlank(view);
    }
    if (CalledOff(view)) {
        End();
        return Waiting(view);
    }
    lastCount_ = view.state.countdown;
    const int step = Step(view.nowMs);
    if (step != step_)
        dim_.Show(step_ = step);
    return WARNING_LOOK_MS;
}

// The blank's own: the dim stays until the cover is over it, or for as long
// as a cover takes to come where none comes (no adapter drives the screen).
int WarningRule::AfterBlank(const WarningView& view)
{
    if (view.coverUp || !view.state.blanked || view.nowMs - blankMs_ >= COVER_WAIT_MS) {
        End();
        return Waiting(view);
    }
    return WARNING_LOOK_MS;
}

// From the first step at the start to the last as the countdown runs out.
int WarningRule::Step(int64_t nowMs) const
{
    const int64_t elapsed = std::max<int64_t>(nowMs - startMs_, 0);
    const int64_t step = 1 + (DIM_STEPS - 2) * elapsed / lengthMs_;
    return static_cast<int>(std::min<int64_t>(step, DIM_STEPS - 1));
}
