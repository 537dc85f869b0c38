// SPDX-License-Identifier: MIT
// The control program on Linux: pthreads on the caller's stack with small
// thread ids, nice values for priorities, MemAvailable of /proc/meminfo as the
// largest free block, anonymous mappings as segments, nanosleep (whole seconds
// end just before a second turns over on the wall clock). The meminfo
// file is a parameter so that tests can stage the figure it reports. The
// Dos* calls (cp_services.h) are answered by the program's one instance.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/cp_services.h"

class LinuxControlProgramService {
public:
    explicit LinuxControlProgramService(const char* meminfoPath = "/proc/meminfo");
    ~LinuxControlProgramService();
    LinuxControlProgramService(const LinuxControlProgramService&) = delete;
    LinuxControlProgramService& operator=(const LinuxControlProgramService&) = delete;

    USHORT CreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize);
    // Only PRTYS_THREAD and PRTYC_REGULAR; PRTYD_MINIMUM gives nice 19 to that thread alone.
    USHORT SetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id);
    USHORT MemAvail(uint64_t* bytes);
    USHORT AllocSeg(USHORT size, SEL* selector, USHORT flags);
    USHORT FreeSeg(SEL selector);
    USHORT Sleep(ULONG milliseconds);
    // SystemSettingInt("Version", 10) as the major number, minor 0.
    USHORT GetVersion(USHORT* version);

    // The first byte of a live segment, nullptr for any other selector.
    void* SegmentAddress(SEL selector);

private:
    struct Segment {
        void* base;
        size_t size;
    };
    static constexpr size_t MAX_SEGMENTS = 4096; // selectors 1 to 4096

    static constexpr uint64_t NOT_ASKED_YET = UINT64_MAX;

    bool ReadAvailable(uint64_t* bytes);
    bool MapSegmentTable();

    const char* meminfoPath_;
    int meminfoFd_ = -1; // only the thread that asks for the figure touches it
    // The figure MemAvail last reported, which AllocSeg holds a request to.
    std::atomic<uint64_t> lastAvailable_ = NOT_ASKED_YET;
    std::mutex segmentsLock_;
    // MAX_SEGMENTS slots on an anonymous mapping of their own, made by the
    // first AllocSeg: a page of slots is touched only once a selector in it is
    // handed out (slots zeroed at construction kept all 64 KiB resident).
    Segment* segments_ = nullptr;
    size_t nextSegment_ = 0;
};

// The program's one instance, which the Dos* calls use.
LinuxControlProgramService& LinuxControlProgram();
