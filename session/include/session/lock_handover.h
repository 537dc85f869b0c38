// SPDX-License-Identifier: MIT
// What a lock leaves for whoever comes after this process: the display's
// lock record (lock_record.h), and a word on stderr when the process lets
// go of the saver while locked. The locker is the lock: it is left running, and the next
// copy on the display takes it over.
#pragma once

#include <sys/types.h>

#include <string>

// On the loop: locked or not, and the locker that runs (0: none). `record`
// is LockRecordPath().
void HandOverLock(const std::string& record, bool locked, pid_t locker);
// Says on stderr, once, that this process lets go of the saver while
// locked (the hook released: the copy ends in order, or the display went).
void SayLockLeft();
