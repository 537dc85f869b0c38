// SPDX-License-Identifier: MIT
// Threads and their priority. A thread runs on the stack area its creator
// hands over and is known by a small id: 1 is the process's main thread, the
// threads started here count from 2. The id is written before the thread
// exists, so the thread may read it at once. Priorities are nice values of
// the one thread (setpriority on its kernel id), never of the whole process.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/error_codes.h"
#include "platform/linux_control_program.h"

namespace {

struct ThreadSlot {
    std::atomic<bool> used;
    std::atomic<pid_t> kernelId; // 0 until the thread runs, and again once it has ended
    PFNTHREAD start;             // written before the thread is created
};

constexpr TID MAIN_THREAD_ID = 1;
constexpr TID FIRST_THREAD_ID = 2;
constexpr size_t MAX_THREADS = 64;

ThreadSlot threads[MAX_THREADS];

// Nice values from the lowest priority of the regular class to the highest.
constexpr int LOWEST_NICE = 19;
constexpr int HIGHEST_NICE = -20;
constexpr SHORT LEVEL_STEPS = 31; // a delta of ±31 crosses the whole class

ThreadSlot* ClaimSlot()
{
    for (ThreadSlot& slot : threads) {
        bool free = false;
        if (slot.used.compare_exchange_strong(free, true))
            return &slot;
    }
    return nullptr;
}

TID IdOf(const ThreadSlot* slot) { return static_cast<TID>(FIRST_THREAD_ID + (slot - threads)); }

void* RunThread(void* argument)
{
    ThreadSlot& slot = *static_cast<ThreadSlot*>(argument);
    slot.kernelId = gettid();
    slot.start();
    slot.kernelId = 0;
    slot.used = false;
    return nullptr;
}

bool StartOnStack(ThreadSlot* slot, BYTE* stackEnd, ULONG stackSize)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    const bool started = pthread_attr_setstack(&attributes, stackEnd - stackSize, stackSize) == 0 &&
                         pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
                         pthread_create(&thread, &attributes, RunThread, slot) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

// The kernel's id of a thread by its small id; 0 when there is none.
pid_t KernelThreadId(USHORT id)
{
    if (id == MAIN_THREAD_ID)
        return getpid();
    if (id < FIRST_THREAD_ID || id >= FIRST_THREAD_ID + MAX_THREADS)
        return 0;
    return threads[id - FIRST_THREAD_ID].kernelId;
}

} // namespace

USHORT LinuxControlProgramService::CreateThread(PFNTHREAD start, TID* tid, BYTE* stackEnd, ULONG stackSize)
{
    if (!start || !tid || !stackEnd || stackSize < PTHREAD_STACK_MIN)
        return ERROR_INVALID_PARAMETER;
    ThreadSlot* slot = ClaimSlot();
    if (!slot)
        return ERROR_MAX_THRDS_REACHED;
    slot->start = start;
    *tid = IdOf(slot);
    if (StartOnStack(slot, stackEnd, stackSize))
        return 0;
    *tid = 0;
    slot->used = false;
    return ERROR_MAX_THRDS_REACHED;
}

USHORT LinuxControlProgramService::SetPrty(USHORT scope, USHORT priorityClass, SHORT delta, USHORT id)
{
    if (scope != PRTYS_THREAD || priorityClass != PRTYC_REGULAR || delta < -LEVEL_STEPS || delta > LEVEL_STEPS)
        return ERROR_INVALID_PARAMETER;
    const pid_t kernelId = KernelThreadId(id);
    if (kernelId == 0)
        return ERROR_INVALID_THREADID;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(kernelId));
    if (nice == -1 && errno != 0)
        return ERROR_INVALID_THREADID;
    // A delta of 31 levels spans all 39 nice steps; a higher level is a lower nice value.
    const int wanted = std::clamp(nice - delta * (LOWEST_NICE - HIGHEST_NICE) / LEVEL_STEPS, HIGHEST_NICE, LOWEST_NICE);
    return setpriority(PRIO_PROCESS, static_cast<id_t>(kernelId), wanted) == 0 ? 0 : ERROR_INVALID_PARAMETER;
}
