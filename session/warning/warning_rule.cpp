// SPDX-License-Identifier: MIT
// The warning before the blank; see warning_rule.h.
#include "warning_rule.h"

#include <algorithm>

namespace {

constexpr WarningWake TOLD_ONLY{-1, true};

} // namespace

WarningWake WarningRule::Look(const WarningView& view)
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

// Before a warning: looked at between steps until the next step is the one
// that brings the countdown to the warning's span, then told of that step.
// A countdown that cannot reach it now (the hold corner, switched off, run
// out without a blank) can only move to it, so it is told of its moves.
WarningWake WarningRule::Waiting(const WarningView& view)
{
    const saverhost::SaverState& s = view.state;
    // Under a lock the cover stays while the picture is lit: the locker's.
    if (warnSeconds_ <= 0 || s.blanked || view.held || view.coverUp)
        return {};
    if (!s.enabled || s.cornerHold || s.countdown <= 0 || Span(s) <= 0)
        return TOLD_ONLY;
    const int steps = s.countdown - Span(s);
    if (steps <= 0) {
        Begin(view);
        return Warning(view);
    }
    if (steps == 1)
        return TOLD_ONLY;
    return {(steps - 1) * 1000 - view.msIntoSecond + BETWEEN_STEPS_MS, false};
}

void WarningRule::Begin(const WarningView& view)
{
    running_ = true;
    dimmed_ = true;
    lastCount_ = view.state.countdown;
    startMs_ = view.nowMs;
    lengthMs_ = std::max<int64_t>(int64_t{view.state.countdown} * 1000 - view.msIntoSecond, 1);
    step_ = Step(view.nowMs);
    dim_.Show(step_);
    command_.Start();
}

bool WarningRule::CalledOff(const WarningView& view) const
{
    const saverhost::SaverState& s = view.state;
    return view.held || s.cornerHold || !s.enabled || s.countdown < 0 || s.countdown > lastCount_;
}

WarningWake WarningRule::Warning(const WarningView& view)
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
    return {NextStepMs(view.nowMs), true};
}

// The blank's own: the dim stays until the cover is over it, or for as long
// as a cover takes to come where none comes (no adapter drives the screen).
WarningWake WarningRule::AfterBlank(const WarningView& view)
{
    const int64_t waited = view.nowMs - blankMs_;
    if (view.coverUp || !view.state.blanked || waited >= COVER_WAIT_MS) {
        End();
        return Waiting(view);
    }
    return {static_cast<int>(COVER_WAIT_MS - waited), true};
}

// From the first step at the start to the last as the countdown runs out.
int WarningRule::Step(int64_t nowMs) const
{
    const int64_t elapsed = std::max<int64_t>(nowMs - startMs_, 0);
    const int64_t step = 1 + (DIM_STEPS - 2) * elapsed / lengthMs_;
    return static_cast<int>(std::min<int64_t>(step, DIM_STEPS - 1));
}

// Until the first moment Step gives the next step; -1 after the last.
int WarningRule::NextStepMs(int64_t nowMs) const
{
    if (step_ >= DIM_STEPS - 1)
        return -1;
    const int64_t due = startMs_ + (int64_t{step_} * lengthMs_ + DIM_STEPS - 3) / (DIM_STEPS - 2);
    return static_cast<int>(std::max<int64_t>(due - nowMs, 1));
}
