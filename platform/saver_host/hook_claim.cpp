// SPDX-License-Identifier: MIT
// The lock that makes the input hook one per display; see hook_claim.h.
#include "hook_claim.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "display_key.h"
#include "platform/saver_host.h"

namespace {

int claimed = -1; // the lock file's descriptor while this process holds the hook

bool LockWithoutWaiting(int fd)
{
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

bool Claim(bool sayRefusal)
{
    if (claimed >= 0)
        return true;
    const std::string folder = saverhost::SharedAreaFolder();
    const std::string display = CurrentDisplayKey();
    // Without a runtime folder nothing can be shared, so nothing can clash.
    if (folder.empty())
        return true;
    const std::string path = folder + "/tessmir-hook@" + display;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (!LockWithoutWaiting(fd)) {
        if (sayRefusal)
            SayLeftToHolder(fd, display);
        close(fd);
        return false;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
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
    close(claimed);
    claimed = -1;
}
