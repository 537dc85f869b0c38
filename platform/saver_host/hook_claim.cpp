// SPDX-License-Identifier: MIT
// The lock that makes the input hook one per display; see hook_claim.h.
#include "hook_claim.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "display_key.h"
#include "platform/saver_host.h"

namespace {

// Keeps the claim as a write lock that lives as long as one open descriptor. Both claiming calls
// go through Claim, which opens, checks and locks the file and stores the descriptor here only on
// success; a refusal closes what it opened and leaves this at -1, so a later try starts clean.
int claimed = -1; // the lock file's descriptor while this process holds the hook

bool LockWithoutWaiting(int fd)
{
    // Zeroed start and length cover the whole file, and an open file description lock requires
    // l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (fcntl(fd, F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// The holder writes its process number into the file, for the message.
long Holder(int fd)
{
    // The last byte stays zero to end the string for strtol; an empty file gives 0, and the
    // message then names no process.
    char text[24] = {};
    const ssize_t length = pread(fd, text, sizeof text - 1, 0);
    return length > 0 ? std::strtol(text, nullptr, 10) : 0;
}

void SayLeftToHolder(int fd, const std::string& display)
{
    const long holder = Holder(fd);
    if (holder > 0)
        std::fprintf(stderr,
                     "tessmir: the screen saver of display %s already runs in process %ld; "
                     "this process leaves it to that one until it ends\n",
                     display.c_str(), holder);
    else
        std::fprintf(stderr,
                     "tessmir: the screen saver of display %s already runs in another process; "
                     "this process leaves it to that one until it ends\n",
                     display.c_str());
}

// A claim that cannot be had tells nothing about another process: it may
// run the saver, so this one never does.
bool Unclaimable(bool say, const std::string& display, const std::string& why)
{
    if (say)
        std::fprintf(stderr,
                     "tessmir: the screen saver of display %s cannot be claimed: %s; this process runs the clock "
                     "only, so that no two savers ever run on one display\n",
                     display.c_str(), why.c_str());
    return false;
}

bool Claim(bool sayRefusal)
{
    // A second open would make a new file description, whose lock conflicts with the one already
    // held: the process would refuse itself.
    if (claimed >= 0)
        return true;
    const std::string folder = saverhost::SharedAreaFolder();
    const std::string display = CurrentDisplayKey();
    if (folder.empty())
        return Unclaimable(sayRefusal, display, "there is no runtime folder of this user");
    const std::string path = folder + "/tessmir-hook@" + display;
    // Without O_TRUNC, a refused process leaves the holder's number readable. O_CLOEXEC keeps a
    // program started from here from inheriting the descriptor and holding the lock past this
    // process's end.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return Unclaimable(sayRefusal, display, path + " cannot be opened (" + std::strerror(errno) + ")");
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return Unclaimable(sayRefusal, display, path + " is not a regular file");
    }
    if (!LockWithoutWaiting(fd)) {
        // Saved at once, since close may change errno.
        const int error = errno;
        if (error != EAGAIN && error != EACCES) {
            close(fd);
            return Unclaimable(sayRefusal, display, path + " cannot be locked (" + std::strerror(error) + ")");
        }
        if (sayRefusal)
            SayLeftToHolder(fd, display);
        close(fd);
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Written only under the lock. A failure here costs the message its number, not the claim.
    if (ftruncate(fd, 0) == 0)
        (void)!pwrite(fd, pid.data(), pid.size(), 0);
    claimed = fd;
    return true;
}

} // namespace

bool ClaimDisplayHook() { return Claim(true); }

bool RetryDisplayHook() { return Claim(false); }

void ReleaseDisplayHook()
{
    if (claimed < 0)
        return;
    // Closing drops the lock; the file stays, so every process keeps locking the same one.
    close(claimed);
    claimed = -1;
}
