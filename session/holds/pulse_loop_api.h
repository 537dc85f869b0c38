// SPDX-License-Identifier: MIT
// libpulse's main loop interface on the library's one loop
// (platform/saver_loop.h): its descriptors are watched, its timers and
// deferred calls run there, so the sound server is heard without a thread of
// its own and nothing waits for it. Only on the loop's thread.
#pragma once

#include <pulse/mainloop-api.h>

pa_mainloop_api* PulseLoopApi();
