// The error codes the Linux control program answers with; callers test only
// for nonzero.
#pragma once

#include "platform/pm_types.h"

constexpr USHORT errorNotEnoughMemory = 8;
constexpr USHORT errorInvalidParameter = 87;
constexpr USHORT errorNoMoreThreads = 164;
constexpr USHORT errorInvalidThreadId = 309;
