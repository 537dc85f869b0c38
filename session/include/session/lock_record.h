// SPDX-License-Identifier: MIT
// The lock as the other copies on the display see it: a file of its own
// beside the saver's shared area and the display's claim
// ($XDG_RUNTIME_DIR/tessmir-lock@DISPLAY), there from a lock's start to its
// end and naming the locker that runs, so that the copy that takes the saver
// over takes the lock over too. The shared area's layout is the library's and
// stays as it is. The file is replaced whole (written under another name,
// then renamed), mode 0600; a locker is believed only while its process
// number still names a process that started when the record says, so a
// recycled number is never taken for it.
#pragma once

#include <sys/types.h>

#include <string>

struct LockRecord {
    pid_t locker = 0;               // 0: none runs
    unsigned long long started = 0; // its start, in clock ticks after boot
};

enum class LockRecordState {
    Unlocked,  // no record
    Locked,    // a record of ours; `locker` 0 when none runs any more
    Untrusted, // something else in its place, read as locked: a lock fails closed
};

struct LockRecordRead {
    LockRecordState state = LockRecordState::Unlocked;
    LockRecord record;
    std::string why; // for Untrusted
};

// A process's start as /proc/PID/stat has it; 0 when there is no such process.
unsigned long long ProcessStartTime(pid_t pid);

// The display's record; empty when there is no runtime folder.
std::string LockRecordPath();
// `startOf` is ProcessStartTime but for tests.
LockRecordRead ReadLockRecord(const std::string& path, unsigned long long (*startOf)(pid_t) = ProcessStartTime);
bool WriteLockRecord(const std::string& path, const LockRecord& record);
void RemoveLockRecord(const std::string& path);
