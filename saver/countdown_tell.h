// SPDX-License-Identifier: MIT
// The session told when the countdown moves: a step, a reload, the hold
// corner entered or left, the screen blanked or lit, a new setting. Only
// while the session asked for it (the warning, as the countdown nears its
// end), so an idle desktop is never woken for a step nobody waits on.
#pragma once

// The session's SaverCalls::tellMoves: from now on told, or no longer.
void TellCountdownMoves(bool on);
// After a move, on whichever thread made it; nothing unless asked for.
void TellCountdownMoved();
