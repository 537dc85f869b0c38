// Control-program services of the program: threads, priority, sleeping,
// free-memory queries, segment allocation and the version query. Every Dos*
// call forwards to the installed ControlProgram; the real one is Linux
// (pthreads, /proc/meminfo, mmap), tests install a recording fake.
#pragma once

#include "platform/pm_types.h"

using PFNTHREAD = void (*)();

class ControlProgram {
public:
    virtual ~ControlProgram() = default;

    // The thread runs on the caller's stack area [stackEnd - stackSize, stackEnd).
    virtual USHORT CreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize) = 0;
    virtual USHORT SetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id) = 0;
    // The largest free block in bytes; 64 bits wide, since today's machines have
    // more than 4 GiB free.
    virtual USHORT MemAvail(uint64_t* bytes) = 0;
    // size 0 stands for 65536 bytes; 0 on success, an error code when refused.
    virtual USHORT AllocSeg(USHORT size, SEL* selector, USHORT flags) = 0;
    virtual USHORT FreeSeg(SEL selector) = 0;
    virtual USHORT Sleep(ULONG milliseconds) = 0;
    // High byte major, low byte minor (10 = the full feature set, 20 = saver only).
    virtual USHORT GetVersion(USHORT* version) = 0;
};

ControlProgram* SetControlProgram(ControlProgram* program);

USHORT DosCreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize);
USHORT DosSetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id);
USHORT DosMemAvail(uint64_t* bytes);
USHORT DosAllocSeg(USHORT size, SEL* selector, USHORT flags);
USHORT DosFreeSeg(SEL selector);
USHORT DosSleep(ULONG milliseconds);
USHORT DosGetVersion(USHORT* version);
