// SPDX-License-Identifier: MIT
// Window timers of whole seconds on a wall clock the test moves: each tick
// comes at the turn of a second and its paint shows that second, none skipped
// or shown twice, across steps of the clock both ways and a change of time
// zone; other periods stay off the wall clock. One run on the real clock.
#include <time.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <gtest/gtest.h>

#include "message_pump.h"
#include "timers.h"
#include "recording_wall_clock_alarm.h"
#include "platform/wall_seconds.h"

namespace {

constexpr int64_t ms = 1000000;
constexpr int64_t start = 1797000000 * NANOS_PER_SECOND + 423 * ms; // mid-second, 2026
constexpr int64_t wakeLatency = 300000;                             // 0.3 ms

// What each tick's paint would show: the wall clock when its WM_TIMER is handled.
struct Paint {
    int64_t when;
    struct tm local;
};

RecordingWallClockAlarm* alarm = nullptr;
std::vector<Paint> paints;

MRESULT PaintingProc(HWND, USHORT msg, MPARAM, MPARAM)
{
    if (msg == WM_TIMER) {
        Paint paint{alarm->Now(), {}};
        const time_t seconds = paint.when / NANOS_PER_SECOND;
        localtime_r(&seconds, &paint.local);
        paints.push_back(paint);
    }
    return 0;
}

// FLTK's part: nothing happens in it, and blocking means the queue is drained.
class IdleLoop : public EventWaiter {
public:
    void Block() override { drained = true; }
    bool drained = false;
};

class TimersTest : public testing::Test {
protected:
    TimersTest()
    {
        ClearMessageQueue();
        paints.clear();
        alarm = &clock;
        clock.now = start;
        previousAlarm = SetWallClockAlarm(&clock);
        previousLoop = SetEventWaiter(&loop);
        window = NewWindowHandle(PaintingProc);
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~TimersTest() override
    {
        StopWindowTimers(window);
        ForgetWindowHandle(window);
        SetEventWaiter(previousLoop);
        SetWallClockAlarm(previousAlarm);
        unsetenv("TZ");
        tzset();
    }
    // Rings the alarm n times, handling the ticks after each.
    void Tick(int n)
    {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(clock.set) << "no tick is due";
            clock.Ring(wakeLatency);
            Dispatch();
        }
    }
    void Dispatch()
    {
        loop.drained = false;
        PumpMessagesUntil([&] { return loop.drained; });
    }
    static int64_t Phase(int64_t t) { return t % NANOS_PER_SECOND; }
    static int64_t Second(int64_t t) { return t / NANOS_PER_SECOND; }
    // Every paint in the first 5 ms of its second, each second once, in order.
    static void ExpectOnTheSecond(size_t from, size_t to)
    {
        for (size_t i = from; i < to; ++i) {
            EXPECT_LT(Phase(paints[i].when), 5 * ms) << "paint " << i;
            if (i > from) {
                EXPECT_EQ(Second(paints[i].when), Second(paints[i - 1].when) + 1) << "paint " << i;
            }
        }
    }

    RecordingWallClockAlarm clock;
    IdleLoop loop;
    WallClockAlarm* previousAlarm = nullptr;
    EventWaiter* previousLoop = nullptr;
    HWND window = 0;
};

TEST_F(TimersTest, AOneSecondTimerTicksAtTheTurnOfEverySecondFromTheFirst)
{
    StartWindowTimer(window, 4711, 1000);
    EXPECT_EQ(clock.journal, std::vector<std::string>{"ring at 1797000001.000000000"});
    Tick(120);
    ASSERT_EQ(paints.size(), 120u);
    EXPECT_EQ(Second(paints.front().when), 1797000001);
    ExpectOnTheSecond(0, paints.size());
}

TEST_F(TimersTest, AfterTheWallClockIsSetTheNextTickShowsTheNewTimeAtItsNextSecond)
{
    struct Case {
        const char* what;
        int64_t delta;
    };
    const Case cases[] = {
        {"NTP step forward by an hour", 3600 * NANOS_PER_SECOND + 250 * ms},
        {"step back by an hour", -3600 * NANOS_PER_SECOND - 700 * ms},
        {"step back within the second", -300 * ms},
        {"step forward within the second", 600 * ms},
        {"resume after a night's suspend", 8 * 3600 * NANOS_PER_SECOND + 17 * ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paints.clear();
        StartWindowTimer(window, 4711, 1000);
        Tick(3);
        clock.now += 400 * ms; // the step comes mid-second
        clock.Step(c.delta);
        Dispatch();
        EXPECT_EQ(paints.size(), 3u) << "a step itself brings no tick";
        const int64_t next = FirstWholeSecondAfter(clock.now);
        EXPECT_EQ(clock.at, next);
        Tick(5);
        ASSERT_EQ(paints.size(), 8u);
        ExpectOnTheSecond(0, 3);
        ExpectOnTheSecond(3, 8);
        EXPECT_EQ(Second(paints[3].when), Second(next));
    }
}

TEST_F(TimersTest, ANewTimeZoneShowsAtTheNextTickStillOnTheSecond)
{
    StartWindowTimer(window, 4711, 1000);
    Tick(2);
    setenv("TZ", "<+0530>-5:30", 1); // a half-hour zone, set as a session would, without tzset
    Tick(2);
    ASSERT_EQ(paints.size(), 4u);
    ExpectOnTheSecond(0, 4);
    const auto minutes = [](const struct tm& t) { return t.tm_hour * 60 + t.tm_min; };
    EXPECT_EQ((minutes(paints[2].local) - minutes(paints[1].local) + 1440) % 1440, 330);
    EXPECT_EQ(paints[3].local.tm_sec, (paints[2].local.tm_sec + 1) % 60);
}

TEST_F(TimersTest, ATickHandledLateIsOneTickAndTheNextIsBackOnTheGrid)
{
    StartWindowTimer(window, 4711, 1000);
    Tick(1);
    clock.Ring(2 * NANOS_PER_SECOND + 700 * ms); // the machine was busy for seconds
    Dispatch();
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(clock.at, FirstWholeSecondAfter(paints[1].when));
    Tick(1);
    EXPECT_LT(Phase(paints[2].when), 5 * ms);
}

TEST_F(TimersTest, LongerWholeSecondPeriodsKeepTheGridAndOthersStayOffTheWallClock)
{
    StartWindowTimer(window, 7, 1500);
    EXPECT_EQ(clock.journal, std::vector<std::string>{"stop"});
    StartWindowTimer(window, 4711, 3000);
    EXPECT_EQ(clock.journal.back(), "ring at 1797000003.000000000");
    Tick(4);
    ASSERT_EQ(paints.size(), 4u);
    for (size_t i = 1; i < paints.size(); ++i) {
        EXPECT_LT(Phase(paints[i].when), 5 * ms);
        EXPECT_EQ(Second(paints[i].when), Second(paints[i - 1].when) + 3);
    }
}

TEST_F(TimersTest, StoppingTheLastTimerStopsTheAlarmAndDropsItsWaitingTick)
{
    StartWindowTimer(window, 4711, 1000);
    clock.Ring(wakeLatency);
    EXPECT_TRUE(StopWindowTimer(window, 4711));
    EXPECT_EQ(clock.journal.back(), "stop");
    Dispatch();
    EXPECT_TRUE(paints.empty());
}

// The real alarm and FLTK's loop: the ticks come, and never before their
// second (late is possible on a busy machine; that is the benchmark's part),
// also for a timer stopped and started again. A give-up timeout, far beyond
// any tick, stands for a clock that stopped turning.
TEST(TimersOnTheRealClock, TickNeverComesBeforeItsSecond)
{
    ClearMessageQueue();
    const HWND window = NewWindowHandle(nullptr);
    const auto giveUp = [](void* hwnd) { PostWindowMessage(*static_cast<HWND*>(hwnd), WM_CLOSE, 0, 0); };
    HWND giveUpWindow = window;
    Fl::add_timeout(20.0, giveUp, &giveUpWindow);
    for (int start = 0; start < 2; ++start) {
        const int64_t first = FirstWholeSecondAfter(WallClockNow()) / NANOS_PER_SECOND;
        StartWindowTimer(window, 4711, 1000);
        for (int i = 0; i < 2; ++i) {
            QMSG qmsg{};
            TakeMessage(&qmsg);
            EXPECT_EQ(qmsg.msg, WM_TIMER) << "start " << start << ", tick " << i;
            EXPECT_GE(WallClockNow() / NANOS_PER_SECOND, first + i) << "start " << start << ", tick " << i;
        }
        StopWindowTimers(window);
    }
    Fl::remove_timeout(giveUp, &giveUpWindow);
    ForgetWindowHandle(window);
}

}
