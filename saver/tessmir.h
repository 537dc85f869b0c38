// SPDX-License-Identifier: MIT
/* The four exports of libtessmir.so, the screen saver that orvane binds at load
   time. Only 16-bit values cross between the program and the library. This
   header is installed for programs in C and C++ alike. */
#ifndef TESSMIR_H
#define TESSMIR_H

#include <stdint.h>

#define TESSMIR_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Nonzero when the input hook is in place. */
TESSMIR_EXPORT uint16_t INSTALLSAVER(void);
/* One tick of the countdown; the blanked state after it (1 or 0). */
TESSMIR_EXPORT uint16_t ADVANCESAVER(void);
/* Puts new saver settings in force and restarts the countdown; always 1. */
TESSMIR_EXPORT uint16_t ADJUSTSAVER(uint16_t saverEnabled, uint16_t saverDelay, uint16_t blank8514,
                                    uint16_t blankVGA, uint16_t blankEGA, uint16_t blankMono);
/* Releases the hook; what INSTALLSAVER returned. */
TESSMIR_EXPORT uint16_t REMOVESAVER(void);

#ifdef __cplusplus
}
#endif

#endif
