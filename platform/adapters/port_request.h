// SPDX-License-Identifier: MIT
// What every port bus checks before it looks at a DosPortAccess request.
#pragma once

#include "platform/error_codes.h"
#include "platform/port_bus.h"

// The reserved word is 0, the action a request or a release, the range not
// reversed.
inline bool WellFormedPortRequest(USHORT reserved, USHORT release, USHORT first, USHORT last)
{
    return reserved == 0 && (release == PORTS_REQUEST || release == PORTS_RELEASE) && first <= last;
}
