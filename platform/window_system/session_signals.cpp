// SPDX-License-Identifier: MIT
// Signals to messages; see session_signals.h. The handlers stay in place until
// the process ends: a signal during the teardown finds the close under way.
#include "session_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <FL/Fl.H>

#include "frame_window.h"
#include "message_pump.h"

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// Posts what a signal asks for; without a window there is nothing to close
// in order, so the loop ends at once.
void Deliver(int number)
{
    const HWND client = MainClientWindow();
    if (!client) {
        PostWindowMessage(0, WM_QUIT, 0, 0);
        return;
    }
    if (number == SIGTERM || number == SIGHUP)
        PostWindowMessage(client, WM_SAVEAPPLICATION, 0, 0);
    PostWindowMessage(client, WM_CLOSE, 0, 0);
}

void SignalsArrived(int fd, void*)
{
    unsigned char numbers[16];
    ssize_t count;
    while ((count = read(fd, numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < count; ++i)
            Deliver(numbers[i]);
}

}

void WatchSessionSignals()
{
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    Fl::add_fd(signalPipe[0], FL_READ, SignalsArrived);
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP, SIGINT})
        sigaction(number, &action, nullptr);
}
