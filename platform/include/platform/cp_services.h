// SPDX-License-Identifier: MIT
// Control-program services of the program: threads, priority, sleeping,
// free-memory queries, segment allocation and the version query. Each Dos*
// call is defined once, on Linux (pthreads, /proc/meminfo, mmap, in
// platform/services); the program's unit tests link the recording fake in its
// place.
#pragma once

#include "platform/pm_types.h"

using PFNTHREAD = void (*)();

// The thread runs on the caller's stack area [stackEnd - stackSize, stackEnd).
USHORT DosCreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize);
USHORT DosSetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id);
// The largest free block in bytes; 64 bits wide, since today's machines have
// more than 4 GiB free.
USHORT DosMemAvail(uint64_t* bytes);
// size 0 stands for 65536 bytes; 0 on success, an error code when refused.
USHORT DosAllocSeg(USHORT size, SEL* selector, USHORT flags);
USHORT DosFreeSeg(SEL selector);
USHORT DosSleep(ULONG milliseconds);
// High byte major, low byte minor (10 = the full feature set, 20 = saver only).
USHORT DosGetVersion(USHORT* version);
