// The process-wide eventfd behind screen_dark_signal.h.
#include "session/screen_dark_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

// Makes changes visible to a poller as one readable descriptor, created at first use: each signal
// adds to its counter and one take empties it, so several signals merge into one.
int ScreenDarkChangedFd()
{
    static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd;
}

void SignalScreenDarkChanged()
{
    const int fd = ScreenDarkChangedFd();
    uint64_t one = 1;
    if (fd >= 0)
        [[maybe_unused]] ssize_t written = write(fd, &one, sizeof one);
}

void TakeScreenDarkChanged()
{
    const int fd = ScreenDarkChangedFd();
    uint64_t count = 0;
    if (fd >= 0)
        [[maybe_unused]] ssize_t got = read(fd, &count, sizeof count);
}
