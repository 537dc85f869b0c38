// SPDX-License-Identifier: MIT
// The hook's activity from the compositor's idle notifications. The
// compositor tells when the seat has been idle a short while and when input
// resumed, never of each key: so "resumed" is fed to the hook as a key would
// be, and while the seat is not idle a key is fed at every tick, which keeps
// the countdown reloaded as a person's typing would. Once idle, nothing is
// fed and the countdown runs out as on an idle X server. The pointer in a
// corner is fed as the pointer at the screen's corner, so the hook's own
// corner rule decides; out of them, as the pointer away from both.
#pragma once

#include <string>

#include "layer_surfaces.h"
#include "platform/saver_host.h"
#include "session/idle_compositor.h"

class ActivityFeed {
public:
    // How long the seat must be still before the compositor calls it idle.
    static constexpr int IDLE_MS = 1000;

    explicit ActivityFeed(IdleCompositor& compositor) : compositor_(compositor) {}

    // Connects; the seat counts as active until the compositor says idle.
    // False, *why set, when the compositor's idle cannot be seen.
    bool Start(PFNHOOK hook, std::string* why);
    // The connection's descriptor showed news.
    void Ready(ULONG time);
    // Once a second.
    void Tick(ULONG time);
    // The pointer went into a corner or out of it, on a screen cx by cy.
    // Into the blank corner, that move was all: nothing more is fed until
    // the compositor says input resumed after idle.
    void PointerAt(PointerCorner corner, ULONG time, int cx, int cy);
    void Stop();
    // False once the connection went, or before Start.
    bool Connected() const { return hook_ != nullptr; }
    // Whether the ticks feed the hook: connected and the seat not idle.
    bool Feeding() const { return hook_ != nullptr && !idle_; }

private:
    void Feed(ULONG time);
    void Pointer(int x, int y, ULONG time);

    IdleCompositor& compositor_;
    PFNHOOK hook_ = nullptr;
    bool idle_ = false;
    bool awayLeft_ = false; // out of the corners, one of two places in turn
};
