// SPDX-License-Identifier: MIT
// What a lock leaves behind; see lock_handover.h.
#include "session/lock_handover.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "session/lock_record.h"

namespace {

constexpr int32_t UNLOCKED = 0;
constexpr int32_t NO_LOCKER = -1;

// The loop's own: UNLOCKED, NO_LOCKER or the locker's process.
int32_t left = UNLOCKED;

} // namespace

void HandOverLock(const std::string& record, bool locked, pid_t locker)
{
    left = !locked ? UNLOCKED : locker > 0 ? static_cast<int32_t>(locker) : NO_LOCKER;
    if (!locked)
        RemoveLockRecord(record);
    else
        WriteLockRecord(record, {locker > 0 ? locker : 0, locker > 0 ? ProcessStartTime(locker) : 0});
}

void SayLockLeft()
{
    const int32_t locker = std::exchange(left, UNLOCKED);
    if (locker == NO_LOCKER ||
        (locker != UNLOCKED && ProcessStartTime(locker) == 0)) // one that died is restarted by nobody now
        std::fprintf(stderr,
                     "tessmir: this process lets go of the screen while it is locked and no locker runs; "
                     "the next copy of orvane on this display locks it again\n");
    else if (locker != UNLOCKED)
        std::fprintf(stderr,
                     "tessmir: this process lets go of the screen while it is locked: locker process %d keeps it "
                     "locked, and the next copy of orvane on this display takes the lock over\n",
                     static_cast<int>(locker));
}
