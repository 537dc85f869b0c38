// SPDX-License-Identifier: MIT
// Keeps the hook's screen size in step with the screen; see screen_size.h.
#include "screen_size.h"

#include "platform/saver_host.h"
#include "shared_data.h"

// Taken in 16 bits, as INSTALLSAVER takes it.
static void ScreenResized(LONG cx, LONG cy)
{
    TessmirShared& data = SaverData();
    data.screenCx = static_cast<int16_t>(cx);
    data.screenCy = static_cast<int16_t>(cy);
}

void FollowScreenSize() { saverhost::WatchScreenSize(ScreenResized); }
