// SPDX-License-Identifier: MIT
// The program's handles and facts, set as it starts and read by every module:
// its anchor block and queue, its two windows, whether the saver is
// installed, the sampler's thread and the platform's major version.
#pragma once

#include <cstdint>

#include "platform/pm_types.h"

extern HAB anchorBlock;
extern HMQ messageQueue;
extern HWND frameWindow;
extern HWND clientWindow;
extern USHORT saverInstalled;
extern TID samplerThreadId;
extern uint8_t osMajorVersion;  // SAVER_ONLY_VERSION or more: the saver-only platform
extern const char APP_NAME[];   // window class, profile application and caption
