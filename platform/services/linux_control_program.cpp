// SPDX-License-Identifier: MIT
// The Linux control program's home: its making and ending, sleeping (whole seconds on the wall clock's
// grid, wall_clock_sleep.h), the version query, and the Dos* calls, which the
// program's one instance answers. Threads and priority are in
// linux_threads.cpp, memory and segments in linux_memory.cpp.
#include <sched.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_codes.h"
#include "wall_clock_sleep.h"
#include "platform/linux_control_program.h"
#include "platform/system_settings.h"

LinuxControlProgramService::LinuxControlProgramService(const char* meminfoPath) : meminfoPath_(meminfoPath) {}

LinuxControlProgramService::~LinuxControlProgramService()
{
    if (meminfoFd_ >= 0)
        close(meminfoFd_);
    if (segments_)
        munmap(segments_, MAX_SEGMENTS * sizeof(Segment));
}

USHORT LinuxControlProgramService::Sleep(ULONG milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return 0;
    }
    if (milliseconds % 1000 == 0) {
        SleepToWallSecond(static_cast<int64_t>(milliseconds) * 1000000);
        return 0;
    }
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0)
        if (errno != EINTR)
            return ERROR_INVALID_PARAMETER;
    return 0;
}

USHORT LinuxControlProgramService::GetVersion(USHORT* version)
{
    if (!version)
        return ERROR_INVALID_PARAMETER;
    *version = SystemVersionWord();
    return 0;
}

LinuxControlProgramService& LinuxControlProgram()
{
    static LinuxControlProgramService program;
    return program;
}

USHORT DosCreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize)
{
    return LinuxControlProgram().CreateThread(start, tid, stackEnd, stackSize);
}
USHORT DosSetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id)
{
    return LinuxControlProgram().SetPrty(scope, priorityClass, delta, id);
}
USHORT DosMemAvail(uint64_t* bytes) { return LinuxControlProgram().MemAvail(bytes); }
USHORT DosAllocSeg(USHORT size, SEL* selector, USHORT flags) { return LinuxControlProgram().AllocSeg(size, selector, flags); }
USHORT DosFreeSeg(SEL selector) { return LinuxControlProgram().FreeSeg(selector); }
USHORT DosSleep(ULONG milliseconds) { return LinuxControlProgram().Sleep(milliseconds); }
USHORT DosGetVersion(USHORT* version) { return LinuxControlProgram().GetVersion(version); }
