// SPDX-License-Identifier: MIT
// The program's handles and facts; see program_state.h. lifecycle.cpp sets
// them as the program starts.
#include "program_state.h"

HAB anchorBlock;
HMQ messageQueue;
HWND frameWindow;
HWND clientWindow;
USHORT saverInstalled;
TID samplerThreadId;
uint8_t osMajorVersion;
const char APP_NAME[] = "Orvane";
