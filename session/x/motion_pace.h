// SPDX-License-Identifier: MIT
// How the X input listener reads a run of raw pointer motion. Raw motion
// carries device units, not positions, and a moving pointer sends some 200
// events a second; the hook needs only where the pointer is after each batch.
// The first motion after a rest goes to the hook at once (its position asked
// for once). Then, while the screen is lit, the server is told to stop
// sending raw motion (keys and buttons stay selected and still go at once)
// and the position is asked for once at the end of each short pause, until
// it stays where it was: then raw motion is selected again and asked once
// more, so a move between the last look and the selection is not missed. Over
// a dark screen nothing is deselected: the connection is left unread for the
// pause, as before, so the next motion is seen as it comes. A screen that
// goes dark during a pause has motion selected again at the next batch of
// events (the cover's own) or the pause's end, whichever comes first.
#pragma once

#include <optional>

#include "session/monitor_corners.h"

// What pacing the motion does on the connection: the listener's X calls, a
// recording fake's in the tests.
class MotionLine {
public:
    virtual ~MotionLine() = default;
    // Raw motion selected or not, keys and buttons always: a request
    // without a reply.
    virtual void SelectMotion(bool on) = 0;
    // The pointer's position, one round trip; none while it is on another
    // screen of the display.
    virtual std::optional<RootPoint> Pointer() = 0;
    // The position to the hook.
    virtual void Deliver(RootPoint at) = 0;
    // The pause's one timer: Due() `ms` from now; a negative ms disarms it.
    virtual void Arm(int ms) = 0;
    // Leaves the connection unread for ms.
    virtual void HoldEvents(int ms) = 0;
    // Whether the saver has the screen blanked now.
    virtual bool Dark() = 0;
};

class MotionPace {
public:
    // Long enough to take a moving pointer's events in batches, short enough
    // that a corner reached in one continuous sweep still blanks within 50 ms.
    static constexpr int PAUSE_MS = 45;

    explicit MotionPace(MotionLine& line) : line_(line) {}

    // Raw motion is selected: the listener has just selected it.
    void Start();
    // Nothing more goes to the line (the listener detached or was lost).
    void Stop();
    // A raw motion was read.
    void Motion();
    // A key or button is about to go to the hook: where the pointer got to
    // goes first.
    void BeforePress();
    // The end of a batch of events.
    void BatchEnd();
    // The pause's timer ran out.
    void Due();

private:
    enum class State { Off, Resting, Deselected };
    // Asks for the position and hands it on when it differs from the last
    // one handed on (or always); false when it had not moved.
    bool Look(bool always);
    void Rest();

    MotionLine& line_;
    State state_ = State::Off;
    bool pending_ = false; // a motion of this batch waits for its position
    std::optional<RootPoint> last_;
};
