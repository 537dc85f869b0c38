// SPDX-License-Identifier: MIT
// The user's screen locker as a child process: started through /bin/sh with
// the X display in its environment, watched on the library's loop, and
// reported when it ends, with how. Stop() ends it without a report. What it
// writes on stderr goes on to this process's stderr, its last line kept to
// say why it could not lock. The warning's command runs the same way.
//
// Given `saysLocked`, the locker gets the write end of a pipe of this
// process's own as XSS_SLEEP_LOCK_FD, the descriptor xss-lock's lockers
// (i3lock, xsecurelock) close once they are locked; `saysLocked` hears that
// close while the locker still runs. Its exit, which closes it too, says
// nothing but the exit. No XSS_SLEEP_LOCK_FD of this process's own
// environment reaches the locker.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

// How a locker ended.
enum class LockerEnd {
    Unlocked, // exit status 0
    Killed,   // a signal
    Failed,   // any other status: it could not lock (no grab, no display)
};

class LockerProcess {
public:
    LockerProcess() = default;
    ~LockerProcess(); // forgets it: a running locker keeps the screen locked
    LockerProcess(const LockerProcess&) = delete;
    LockerProcess& operator=(const LockerProcess&) = delete;

    // On the loop's thread only. False when it could not be started.
    bool Start(const std::string& command, const std::string& display, std::function<void(LockerEnd)> ended,
               std::function<void()> saysLocked = nullptr);
    void Stop();
    // SIGTERM to its whole session, what the command started too, without
    // waiting; the loop still reaps it, and reports nothing.
    void EndSession();
    // -1 while none runs.
    pid_t Pid() const { return pid_; }
    // The last line the last one wrote on stderr, and how it ended ("exit
    // status 1", "signal 9"); empty until they are known.
    const std::string& LastWords() const { return lastWords_; }
    const std::string& HowEnded() const { return howEnded_; }

private:
    void Exited();
    void Forget();
    void ReadWords();
    void ForgetWords();
    void SleepLockClosed();
    void ForgetSleepLock();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int watch_ = 0;
    int poll_ = 0; // the timer that asks, where there is no pidfd
    int words_ = -1; // the read end of its stderr
    int wordsWatch_ = 0;
    int sleepLock_ = -1; // the read end of its XSS_SLEEP_LOCK_FD
    int sleepLockWatch_ = 0;
    std::function<void()> saysLocked_;
    std::string line_; // the line being written
    std::string lastWords_;
    std::string howEnded_;
    std::function<void(LockerEnd)> ended_;
};

// Why the command cannot be run, as the shell would find its first word on
// PATH; empty when it can.
std::string WhyCannotRun(const std::string& command);
