// SPDX-License-Identifier: MIT
// A locker that never maps a window, for the sleep's hand-over: it says on
// stderr whether it was given an open XSS_SLEEP_LOCK_FD, then, as its one
// argument says, closes it and waits to be killed ("close"), keeps it open
// and waits ("keep"), or exits with status 1, the exit alone closing it
// ("exit").
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "close") != 0 && std::strcmp(mode, "keep") != 0 && std::strcmp(mode, "exit") != 0) {
        std::fprintf(stderr, "usage: sleep_lock_locker close|keep|exit\n");
        return 2;
    }
    const char* given = std::getenv("XSS_SLEEP_LOCK_FD");
    const int fd = given ? std::atoi(given) : -1;
    if (fd > STDERR_FILENO && fcntl(fd, F_GETFD) != -1)
        std::fprintf(stderr, "sleep_lock_locker: XSS_SLEEP_LOCK_FD %d is open\n", fd);
    else
        std::fprintf(stderr, "sleep_lock_locker: no open XSS_SLEEP_LOCK_FD (%s)\n", given ? given : "not set");
    if (std::strcmp(mode, "exit") == 0)
        return 1;
    if (std::strcmp(mode, "close") == 0 && fd > STDERR_FILENO)
        close(fd);
    for (;;)
        pause();
}
