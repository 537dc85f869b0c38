// SPDX-License-Identifier: MIT
// Port input and output for the saver's adapter routines. DosPortAccess,
// PortIn and PortOut go to the system bus that the platform settings choose
// (emulated display adapters unless [System] Ports is "hardware"), or to the
// bus a test, benchmark or fuzz target put in its place.
#pragma once

#include "platform/pm_types.h"

class PortBus {
public:
    virtual ~PortBus() = default;

    // release 0 requests the ports first to last inclusive: 0 when every one of
    // them is granted, nonzero when refused. release 1 gives them back.
    virtual USHORT Access(USHORT reserved, USHORT release, USHORT first, USHORT last) = 0;
    // The byte the port presents; a port that nothing answers reads 0xFF.
    virtual BYTE In(USHORT port) = 0;
    virtual void Out(USHORT port, BYTE value) = 0;
};

constexpr USHORT PORTS_REQUEST = 0;
constexpr USHORT PORTS_RELEASE = 1;

// The screen the driving adapter's picture shows on: told at every change
// whether it is now dark (nullptr: nobody). The host puts the desktop
// session's cover here (saverhost::SessionSeams); a process that never
// blanks never shows one.
using PFNSCREENDARK = void (*)(bool dark);
void AttachPictureScreen(PFNSCREENDARK screen);

// Puts a bus in the system bus's place for every port call (nullptr: the system bus
// again); returns the one in place before.
PortBus* SetPortBus(PortBus* bus);

USHORT DosPortAccess(USHORT reserved, USHORT release, USHORT first, USHORT last);
BYTE PortIn(USHORT port);
void PortOut(USHORT port, BYTE value);
