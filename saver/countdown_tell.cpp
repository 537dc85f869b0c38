// SPDX-License-Identifier: MIT
// The session told when the countdown moves; see countdown_tell.h.
#include "countdown_tell.h"

#include <atomic>

#include "platform/saver_host.h"

// Set on the library's loop, read on the program's thread and the loop's.
static std::atomic<bool> tellArmed{false};

void TellCountdownMoves(bool on) { tellArmed.store(on); }

void TellCountdownMoved()
{
    if (tellArmed.load())
        saverhost::CountdownMoved();
}
