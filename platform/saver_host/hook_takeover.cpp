// SPDX-License-Identifier: MIT
// The waiting for the display's hook and the ticks after a takeover, on the
// library's loop; see hook_takeover.h. Everything here is the loop's own.
#include "hook_takeover.h"

#include "hook_claim.h"
#include "platform/saver_loop.h"

namespace {

// Often enough that the hook changes hands well within a second of its
// holder's end; a try is one fcntl.
constexpr int RETRY_MS = 250;
constexpr int TICK_MS = 1000;

std::function<bool()>& take = *new std::function<bool()>; // outlives exit, the loop's
void (*tick)() = nullptr;
int timer = 0;  // while waiting or ticking
int client = 0; // told when the display goes, which takes the timer with it
bool taken = false;

void Stop()
{
    if (!timer)
        return;
    saverloop::RemoveTimer(timer);
    saverloop::RemoveXClient(client);
    timer = client = 0;
    taken = false;
}

// The loop drops its timers itself.
void Lost()
{
    timer = client = 0;
    taken = false;
}

bool Take()
{
    if (take())
        return true;
    ReleaseDisplayHook();
    Stop();
    return false;
}

// Waiting: one more try at the claim. Taken over: one tick of the countdown.
void Due()
{
    if (taken)
        tick();
    else if (RetryDisplayHook())
        taken = Take();
    if (timer)
        saverloop::SetTimer(timer, taken ? TICK_MS : RETRY_MS);
}

void Start()
{
    if (timer)
        return;
    timer = saverloop::AddTimer(Due);
    client = saverloop::AddXClient({nullptr, nullptr, Lost});
    saverloop::SetTimer(timer, RETRY_MS);
}

} // namespace

void AwaitDisplayHook(std::function<bool()> takeHook, void (*tickCountdown)())
{
    saverloop::Call([&] {
        take = std::move(takeHook);
        tick = tickCountdown;
        Start();
    });
}

void StopAwaitingDisplayHook() { saverloop::Call(Stop, false); }
