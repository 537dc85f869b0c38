// SPDX-License-Identifier: MIT
// The control program's error codes that the platform answers with, under
// their system names; callers test only for nonzero.
#pragma once

#include "platform/pm_types.h"

constexpr USHORT ERROR_ACCESS_DENIED = 5;
constexpr USHORT ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr USHORT ERROR_INVALID_PARAMETER = 87;
constexpr USHORT ERROR_MAX_THRDS_REACHED = 164;
constexpr USHORT ERROR_INVALID_THREADID = 309;
