// SPDX-License-Identifier: MIT
// Times the X input listener for bench/saver_bench.sh: from a synthetic key
// press sent through XTEST to the moment the hook sees it, first right after
// start and then after each idle pause given in seconds on the command line.
//   saver_latency [SAMPLES [IDLE_SECONDS...]]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/saver_host.h"
#include "session/display_backend.h"

using Clock = std::chrono::steady_clock;

static std::atomic<long long> keySeenAt{0};

static long long Now() { return Clock::now().time_since_epoch().count(); }

static BOOL TimingHook(HAB, QMSG* qmsg, USHORT)
{
    if (qmsg->msg == WM_CHAR && !(SHORT1FROMMP(qmsg->mp1) & KC_KEYUP))
        keySeenAt = Now();
    return FALSE;
}

// Nanoseconds from sending a press of the Shift key to the hook seeing it.
static long long OneKey(Display* display)
{
    KeyCode shift = XKeysymToKeycode(display, 0xFFE1);
    keySeenAt = 0;
    long long sent = Now();
    XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XFlush(display);
    while (keySeenAt == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    long long seen = keySeenAt;
    XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XFlush(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return seen - sent;
}

static double Ms(long long nanoseconds) { return nanoseconds / 1e6; }

int main(int argc, char** argv)
{
    int samples = argc > 1 ? std::atoi(argv[1]) : 50;
    saverhost::AttachSession({nullptr, [] { return &XInputSource(); }, nullptr});
    Display* display = XOpenDisplay(nullptr);
    if (!display || !saverhost::WinSetHook(0, 0, HK_INPUT, TimingHook, 1)) {
        std::fprintf(stderr, "saver_latency: no display or no XInput2\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<long long> times;
    for (int i = 0; i < samples; ++i)
        times.push_back(OneKey(display));
    std::sort(times.begin(), times.end());
    std::printf("key to hook, %d keys in a row: median %.3f ms, max %.3f ms\n", samples, Ms(times[times.size() / 2]),
                Ms(times.back()));
    for (int i = 2; i < argc; ++i) {
        int idle = std::atoi(argv[i]);
        std::this_thread::sleep_for(std::chrono::seconds(idle));
        std::printf("key to hook after %d s idle: %.3f ms\n", idle, Ms(OneKey(display)));
        std::fflush(stdout);
    }
    saverhost::WinReleaseHook(0, 0, HK_INPUT, TimingHook, 1);
    XCloseDisplay(display);
    return 0;
}
