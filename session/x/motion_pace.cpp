// SPDX-License-Identifier: MIT
// The pacing of a run of raw motion; see motion_pace.h. Every delivery may
// end the listener (the hook released from inside the hook), so the state is
// looked at again after each.
#include "motion_pace.h"

void MotionPace::Start()
{
    state_ = State::Resting;
    pending_ = false;
    last_.reset();
}

void MotionPace::Stop()
{
    state_ = State::Off;
    pending_ = false;
}

// While deselected the server may still have sent a few motions before it
// took the selection in: the look at the pause's end answers for them.
void MotionPace::Motion()
{
    if (state_ == State::Resting)
        pending_ = true;
}

void MotionPace::BeforePress()
{
    if (state_ == State::Resting && pending_)
        Look(true);
    else if (state_ == State::Deselected)
        Look(false);
    pending_ = false;
}

void MotionPace::BatchEnd()
{
    if (state_ == State::Deselected && line_.Dark()) {
        Rest();
        return;
    }
    if (state_ != State::Resting || !pending_)
        return;
    pending_ = false;
    Look(true);
    if (state_ != State::Resting)
        return;
    if (line_.Dark()) {
        line_.HoldEvents(PAUSE_MS);
        return;
    }
    line_.SelectMotion(false);
    line_.Arm(PAUSE_MS);
    state_ = State::Deselected;
}

void MotionPace::Due()
{
    if (state_ != State::Deselected)
        return;
    const bool moved = Look(false);
    if (state_ != State::Deselected)
        return;
    if (moved && !line_.Dark())
        line_.Arm(PAUSE_MS);
    else
        Rest();
}

bool MotionPace::Look(bool always)
{
    const std::optional<RootPoint> at = line_.Pointer();
    if (!at)
        return false;
    const bool moved = !last_ || last_->x != at->x || last_->y != at->y;
    last_ = at;
    if (moved || always)
        line_.Deliver(*at);
    return moved;
}

// Selected before the last look, so a move after that look still sends a
// raw motion.
void MotionPace::Rest()
{
    line_.Arm(-1);
    line_.SelectMotion(true);
    state_ = State::Resting;
    Look(false);
}
