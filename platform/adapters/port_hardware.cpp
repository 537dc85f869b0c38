// SPDX-License-Identifier: MIT
// The machine's own I/O ports, for running the saver against real display
// adapters: ioperm grants the range to the calling thread, inb and outb do
// the transfers. Needs root (CAP_SYS_RAWIO) on x86; a refused ioperm is a
// refused request, and elsewhere every request is refused.
#include "port_request.h"
#include "port_system.h"

#if defined(__i386__) || defined(__x86_64__)
#include <sys/io.h>
#define PORTS_ON_THIS_PROCESSOR 1
#else
#define PORTS_ON_THIS_PROCESSOR 0
#endif

namespace {

class HardwareBus final : public PortBus {
public:
    USHORT Access(USHORT reserved, USHORT release, USHORT first, USHORT last) override
    {
        if (!WellFormedPortRequest(reserved, release, first, last))
            return ERROR_INVALID_PARAMETER;
#if PORTS_ON_THIS_PROCESSOR
        int turnOn = release == PORTS_REQUEST ? 1 : 0;
        if (ioperm(first, last - first + 1ul, turnOn) == 0)
            return 0;
#endif
        return ERROR_ACCESS_DENIED;
    }

    BYTE In([[maybe_unused]] USHORT port) override
    {
#if PORTS_ON_THIS_PROCESSOR
        return inb(port);
#else
        return 0xFF;
#endif
    }

    void Out([[maybe_unused]] USHORT port, [[maybe_unused]] BYTE value) override
    {
#if PORTS_ON_THIS_PROCESSOR
        outb(value, port);
#endif
    }
};

} // namespace

std::unique_ptr<PortBus> MakeHardwareBus() { return std::make_unique<HardwareBus>(); }
