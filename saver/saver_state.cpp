// SPDX-License-Identifier: MIT
// The countdown as the desktop session sees it; see saver_state.h.
#include "saver_state.h"

#include "blank_dispatch.h"
#include "countdown_tell.h"
#include "input_hook.h"
#include "platform/saver_host.h"
#include "shared_data.h"

// The fields are loaded one by one without the dispatch lock, so a snapshot taken during a blank
// or reload can mix old and new values.
static void ReadSaverState(saverhost::SaverState* state)
{
    TessmirShared& data = SaverData();
    state->blanked = data.screenBlanked.load() != 0;
    state->enabled = data.saverEnabled.load() != 0;
    state->cornerHold = data.cornerHold.load() != 0;
    state->countdown = data.countdown.load();
    state->reload = data.countdownReload.load();
    state->screenCx = data.screenCx.load();
    state->screenCy = data.screenCy.load();
    state->blank8514 = data.blank8514.load();
    state->blankVGA = data.blankVGA.load();
    state->blankEGA = data.blankEGA.load();
    state->blankMono = data.blankMono.load();
}

// The braces fill the platform's structure by position. UserActivity and BlankScreen share one
// signature, so swapping them would still compile.
void ShareSaverCalls() { saverhost::ShareSaverCalls({ReadSaverState, UserActivity, BlankScreen, TellCountdownMoves}); }
