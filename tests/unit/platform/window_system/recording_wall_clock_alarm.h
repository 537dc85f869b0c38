// SPDX-License-Identifier: MIT
// A wall-clock alarm on a clock the test moves: it journals every setting
// ("ring at <s>.<ns>", "stop") in order, and rings only when the test says so.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "wall_clock_alarm.h"

class RecordingWallClockAlarm : public WallClockAlarm {
public:
    int64_t Now() override { return now; }
    void RingAt(int64_t when, Handler h) override
    {
        set = true;
        at = when;
        handler = h;
        journal.push_back("ring at " + Seconds(when));
    }
    void Stop() override
    {
        set = false;
        journal.push_back("stop");
    }

    // The clock reaches the time set, plus the thread's wake-up latency, and it rings.
    void Ring(int64_t latency)
    {
        now = at + latency;
        set = false;
        handler(false);
    }
    // The clock is set by delta (a step, a resume): the alarm rings at once.
    void Step(int64_t delta)
    {
        now += delta;
        set = false;
        handler(true);
    }

    static std::string Seconds(int64_t t)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%lld.%09lld", static_cast<long long>(t / 1000000000),
                      static_cast<long long>(t % 1000000000));
        return text;
    }

    int64_t now = 0;
    int64_t at = 0;
    bool set = false;
    Handler handler = nullptr;
    std::vector<std::string> journal;
};
