// SPDX-License-Identifier: MIT
// What the library does when the platform hands it a hook it was refused;
// see takeover.h.
#include "takeover.h"

#include "blank_dispatch.h"
#include "platform/saver_host.h"
#include "shared_data.h"
#include "tessmir.h"

// The copy that ended took its cover with it, so a screen it left dark is
// lit: the adapters are restored and the delay starts again.
static void HookTaken()
{
    TessmirShared& data = SaverData();
    if (data.screenBlanked.load() == 0)
        return;
    data.countdown = data.countdownReload.load();
    UnblankScreen();
}

static void Tick() { ADVANCESAVER(); }

void FollowHookTakeover() { saverhost::TakeOverRefusedHook(HookTaken, Tick); }
