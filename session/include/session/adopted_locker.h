// SPDX-License-Identifier: MIT
// A locker that another copy of orvane started and left running when it
// ended: the lock it keeps is taken over. Not this process's child, so how it
// ends cannot be read, only that it ended (a pidfd on the library's loop);
// it is ended through the same pidfd, which names that process and no later
// one with its number.
#pragma once

#include <sys/types.h>

#include <functional>

class AdoptedLocker {
public:
    AdoptedLocker() = default;
    ~AdoptedLocker(); // forgets it: a running locker keeps the screen locked
    AdoptedLocker(const AdoptedLocker&) = delete;
    AdoptedLocker& operator=(const AdoptedLocker&) = delete;

    // On the loop's thread only. Watches process `pid` if it still runs and
    // started at `started` (/proc/PID/stat's clock ticks); false otherwise.
    bool Adopt(pid_t pid, unsigned long long started, std::function<void()> ended);
    // SIGTERM, and SIGKILL when it is still there half a second later.
    void Stop();
    // -1 while none is watched.
    pid_t Pid() const { return pid_; }

private:
    void Ended();
    void Forget();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int watch_ = 0;
    std::function<void()> ended_;
};
