// The four exports of libtessmir.so, the screen saver that orvane binds at load
// time. Only 16-bit values cross between the program and the library.
#pragma once

#include <cstdint>

#define TESSMIR_EXPORT extern "C" __attribute__((visibility("default")))

// Nonzero when the input hook is in place.
TESSMIR_EXPORT uint16_t INSTALLSAVER();
// One tick of the countdown; the blanked state after it (1 or 0).
TESSMIR_EXPORT uint16_t ADVANCESAVER();
// Puts new saver settings in force and restarts the countdown; always 1.
TESSMIR_EXPORT uint16_t ADJUSTSAVER(uint16_t saverEnabled, uint16_t saverDelay, uint16_t blank8514,
                                    uint16_t blankVGA, uint16_t blankEGA, uint16_t blankMono);
// Releases the hook; what INSTALLSAVER returned.
TESSMIR_EXPORT uint16_t REMOVESAVER();
