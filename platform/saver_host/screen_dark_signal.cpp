/*
 * Keeps one pollable, process-wide flag in an eventfd: signals add up in its counter until one
 * read clears them all.
 */
#include "screen_dark_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

int ScreenDarkChangedFd()
{
    // Non-blocking, so a take with nothing pending returns at once; a failed creation is not
    // retried, and signal and take then do nothing.
    static const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd;
}

void SignalScreenDarkChanged()
{
    uint64_t one = 1;
    if (ScreenDarkChangedFd() >= 0)
        [[maybe_unused]] ssize_t written = write(ScreenDarkChangedFd(), &one, sizeof one);
}

void TakeScreenDarkChanged()
{
    uint64_t count = 0;
    if (ScreenDarkChangedFd() >= 0)
        [[maybe_unused]] ssize_t got = read(ScreenDarkChangedFd(), &count, sizeof count);
}
