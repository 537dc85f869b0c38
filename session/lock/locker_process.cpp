// SPDX-License-Identifier: MIT
// The user's screen locker as a child process; see locker_process.h. A
// pidfd tells the loop when it ends (or, before Linux 5.3, a timer that
// asks), so no SIGCHLD handler is set in a process that is not the
// library's.
#include "session/locker_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/saver_loop.h"

extern char** environ;

namespace {

// A locker is given half a second to end on SIGTERM.
constexpr int STOP_TRIES = 10;
constexpr useconds_t STOP_PAUSE_US = 50'000;
// Where the kernel has no pidfd, how often the locker is asked after.
constexpr int POLL_MS = 250;

// This process's environment with DISPLAY as the library's connection has it,
// and without an XSS_SLEEP_LOCK_FD of this process's own (xss-lock's, when
// it started this program), whose number means nothing in the locker.
std::vector<std::string> LockerEnvironment(const std::string& display)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0 && std::strncmp(*entry, "XSS_SLEEP_LOCK_FD=", 18) != 0)
            entries.emplace_back(*entry);
    entries.push_back("DISPLAY=" + display);
    return entries;
}

std::string HowOf(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

LockerEnd EndOf(int status)
{
    if (WIFSIGNALED(status))
        return LockerEnd::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? LockerEnd::Unlocked : LockerEnd::Failed;
}

bool Executable(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The kernel closes an ending process's descriptors after it marks it
// exiting (PF_EXITING in /proc/PID/stat's flags) and before it is a zombie:
// neither is a locker that runs. Unreadable counts as ending.
bool NotEnding(pid_t pid)
{
    constexpr unsigned long EXITING = 0x4;
    FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re");
    if (!file)
        return false;
    char text[1024] = {};
    const size_t size = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    const char* end = std::strrchr(text, ')'); // after the command's name, which may hold anything
    char state = 0;
    unsigned long flags = 0;
    if (size == 0 || !end || std::sscanf(end + 1, " %c %*d %*d %*d %*d %*d %lu", &state, &flags) != 2)
        return false;
    return state != 'Z' && state != 'X' && !(flags & EXITING);
}

// The pipe whose write end the locker is given as XSS_SLEEP_LOCK_FD, left
// open across exec in the child alone (a dup2 onto its own number clears
// close-on-exec there); both ends stay -1, and nothing is given, when none
// can be made.
void GiveSleepLock(posix_spawn_file_actions_t& files, std::vector<std::string>& environment, int (&ends)[2])
{
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        ends[0] = ends[1] = -1;
        return;
    }
    if (ends[1] <= STDERR_FILENO) { // this process runs with stderr closed: the locker's goes there
        close(ends[0]);
        close(ends[1]);
        ends[0] = ends[1] = -1;
        return;
    }
    posix_spawn_file_actions_adddup2(&files, ends[1], ends[1]);
    environment.push_back("XSS_SLEEP_LOCK_FD=" + std::to_string(ends[1]));
}

} // namespace

LockerProcess::~LockerProcess()
{
    Forget();
    ForgetWords();
    ForgetSleepLock();
}

bool LockerProcess::Start(const std::string& command, const std::string& display, std::function<void(LockerEnd)> ended,
                          std::function<void()> saysLocked)
{
    Stop();
    const std::string script = "exec " + command;
    std::vector<std::string> environment = LockerEnvironment(display);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    int sleepLock[2] = {-1, -1};
    if (saysLocked)
        GiveSleepLock(files, environment, sleepLock);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    // A session of its own, so a Ctrl+C meant for orvane's terminal never
    // ends the lock; and the signals the loop's thread blocks unblocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    ForgetWords();
    int words[2] = {-1, -1};
    if (pipe2(words, O_CLOEXEC) == 0)
        posix_spawn_file_actions_adddup2(&files, words[1], STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, "/bin/sh", &files, &attributes, const_cast<char**>(argv), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (words[1] >= 0)
        close(words[1]);
    if (sleepLock[1] >= 0)
        close(sleepLock[1]);
    words_ = words[0];
    sleepLock_ = sleepLock[0];
    if (failed) {
        ForgetWords();
        ForgetSleepLock();
        return false;
    }
    lastWords_.clear();
    howEnded_.clear();
    if (words_ >= 0) {
        fcntl(words_, F_SETFL, O_NONBLOCK);
        wordsWatch_ = saverloop::Watch(words_, POLLIN, [this](short) { ReadWords(); });
    }
    if (sleepLock_ >= 0) {
        saysLocked_ = std::move(saysLocked);
        sleepLockWatch_ = saverloop::Watch(sleepLock_, POLLIN, [this](short) { SleepLockClosed(); });
    }
    pid_ = pid;
    ended_ = std::move(ended);
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd_ >= 0) {
        watch_ = saverloop::Watch(pidfd_, POLLIN, [this](short) { Exited(); });
    } else { // a kernel before 5.3: asked now and then
        poll_ = saverloop::AddTimer([this] { Exited(); });
        saverloop::SetTimer(poll_, POLL_MS);
    }
    return true;
}

void LockerProcess::Exited()
{
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) {
        if (poll_)
            saverloop::SetTimer(poll_, POLL_MS);
        return;
    }
    std::function<void(LockerEnd)> ended = std::move(ended_);
    pid_ = -1; // reaped: nothing to forget but the watch
    Forget();
    ForgetSleepLock(); // its close was the exit's, not a word
    ReadWords(); // what it wrote just before it ended
    howEnded_ = HowOf(status);
    if (ended)
        ended(EndOf(status));
}

void LockerProcess::Stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        for (int tries = 0; tries < STOP_TRIES && waitpid(pid_, nullptr, WNOHANG) == 0; ++tries)
            usleep(STOP_PAUSE_US);
        if (waitpid(pid_, nullptr, WNOHANG) == 0) { // one that ignores SIGTERM
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_ = -1;
    Forget();
    ForgetSleepLock();
}

void LockerProcess::EndSession()
{
    if (pid_ > 0)
        kill(-pid_, SIGTERM); // its session's one process group
    ended_ = nullptr;
}

void LockerProcess::Forget()
{
    if (watch_)
        saverloop::Unwatch(watch_);
    if (poll_)
        saverloop::RemoveTimer(poll_);
    if (pidfd_ >= 0)
        close(pidfd_);
    watch_ = 0;
    poll_ = 0;
    pidfd_ = -1;
    ended_ = nullptr;
}

// Passed on to this process's stderr as it comes; the last whole line kept.
void LockerProcess::ReadWords()
{
    char buffer[4096];
    ssize_t size = 0;
    while (words_ >= 0 && (size = read(words_, buffer, sizeof buffer)) > 0) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, buffer, static_cast<size_t>(size));
        for (ssize_t i = 0; i < size; ++i) {
            if (buffer[i] != '\n')
                line_ += buffer[i];
            else if (!line_.empty())
                lastWords_ = std::exchange(line_, {});
        }
    }
    if (size == 0) { // every writer has closed it
        if (!line_.empty())
            lastWords_ = line_;
        ForgetWords();
    }
}

void LockerProcess::ForgetWords()
{
    if (wordsWatch_)
        saverloop::Unwatch(wordsWatch_);
    if (words_ >= 0)
        close(words_);
    wordsWatch_ = 0;
    words_ = -1;
    line_.clear();
}

// Every copy of the write end is closed: the locker's word, unless it is
// ending, whose exit closed it. What a locker writes into it is not a word.
void LockerProcess::SleepLockClosed()
{
    char buffer[256];
    ssize_t size = 0;
    while ((size = read(sleepLock_, buffer, sizeof buffer)) > 0) {}
    if (size != 0)
        return;
    const bool runs = pid_ > 0 && NotEnding(pid_);
    std::function<void()> saysLocked = std::move(saysLocked_);
    ForgetSleepLock();
    if (runs && saysLocked)
        saysLocked();
}

void LockerProcess::ForgetSleepLock()
{
    if (sleepLockWatch_)
        saverloop::Unwatch(sleepLockWatch_);
    if (sleepLock_ >= 0)
        close(sleepLock_);
    sleepLockWatch_ = 0;
    sleepLock_ = -1;
    saysLocked_ = nullptr;
}

std::string WhyCannotRun(const std::string& command)
{
    const size_t start = command.find_first_not_of(" \t");
    if (start == std::string::npos)
        return "it is empty";
    const std::string word = command.substr(start, command.find_first_of(" \t", start) - start);
    if (word.find('/') != std::string::npos)
        return Executable(word) ? "" : word + " is not an executable file";
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (size_t from = 0; from <= folders.size();) {
        const size_t colon = std::min(folders.find(':', from), folders.size());
        const std::string folder = folders.substr(from, colon - from);
        if (Executable((folder.empty() ? "." : folder) + "/" + word))
            return "";
        from = colon + 1;
    }
    return word + " is not found on PATH";
}
