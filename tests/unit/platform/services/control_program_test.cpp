// SPDX-License-Identifier: MIT
// The Linux control program: threads on a static stack that know their id at
// once, a priority change that reaches one thread only, the free-memory figure
// against /proc/meminfo and staged meminfo files, segments as mappings, sleep.
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/linux_control_program.h"
#include "platform/linux_control_program.h"
#include "platform/wall_seconds.h"

#include "wall_clock_sleep.h"

namespace fs = std::filesystem;

namespace {

#ifdef __SANITIZE_THREAD__
// ThreadSanitizer's thread-local state, some 900 KiB, sits at the top of every
// thread's stack as well.
constexpr ULONG stackSize = 2 << 20;
#else
constexpr ULONG stackSize = 64 * 1024;
#endif

// The creating thread's variables the started threads look at, as the
// program's sampler looks at its id.
alignas(64) BYTE firstStack[stackSize];
alignas(64) BYTE secondStack[stackSize];
// Plain, not atomic: FirstThread reads firstId without waiting for anything, so CreateThread must
// have stored the id before the thread's function starts.
TID firstId;
TID secondId;
std::atomic<TID> firstSeen;
std::atomic<uintptr_t> firstLocalAddress;
std::atomic<int> firstNice;
std::atomic<pid_t> secondKernelId;
std::atomic<bool> firstDone;
std::atomic<bool> secondDone;
std::atomic<bool> releaseSecond;

template <typename Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
}

void FirstThread()
{
    int local = 0;
    firstSeen = firstId;
    firstLocalAddress = reinterpret_cast<uintptr_t>(&local);
    LinuxControlProgram().SetPrty(PRTYS_THREAD, PRTYC_REGULAR, PRTYD_MINIMUM, firstId);
    firstNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    // Stored last: once the test sees firstDone, the id, the address and the nice value are there
    // to read as well, since these atomic stores keep their order.
    firstDone = true;
}

void SecondThread()
{
    // Published first, because the test needs this id to read the thread's nice value while the
    // thread is parked. The thread stays alive until releaseSecond, so the id cannot pass to
    // another one in between; WaitFor's ten seconds end it even if the test stops early.
    secondKernelId = gettid();
    WaitFor([] { return releaseSecond.load(); });
    secondDone = true;
}

int NiceOf(pid_t kernelId) { return getpriority(PRIO_PROCESS, static_cast<id_t>(kernelId)); }

TEST(ControlProgramThreadTest, AThreadRunsOnTheStaticStackAndLowersOnlyItsOwnPriority)
{
    LinuxControlProgramService& program = LinuxControlProgram();
    const int mainNice = NiceOf(gettid());
    // The second thread goes first so that its priority can be noted before the first one lowers
    // its own. The stack argument is the end of the array, as stacks grow downwards.
    ASSERT_EQ(program.CreateThread(SecondThread, &secondId, secondStack + stackSize, stackSize), 0);
    ASSERT_TRUE(WaitFor([] { return secondKernelId.load() != 0; }));
    const int secondNice = NiceOf(secondKernelId);

    ASSERT_EQ(program.CreateThread(FirstThread, &firstId, firstStack + stackSize, stackSize), 0);
    ASSERT_TRUE(WaitFor([] { return firstDone.load(); }));

    EXPECT_NE(firstId, 0);
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(firstSeen, firstId);
    EXPECT_GE(firstLocalAddress, reinterpret_cast<uintptr_t>(firstStack));
    EXPECT_LT(firstLocalAddress, reinterpret_cast<uintptr_t>(firstStack + stackSize));
    // 19 is the weakest nice value Linux has, and the regular class with the minimum delta lands
    // on it. The caller and the other thread must keep theirs.
    EXPECT_EQ(firstNice, 19);
    EXPECT_EQ(NiceOf(gettid()), mainNice);
    EXPECT_EQ(NiceOf(secondKernelId), secondNice);

    releaseSecond = true;
    EXPECT_TRUE(WaitFor([] { return secondDone.load(); }));
}

void NeverRuns() { ADD_FAILURE() << "a refused thread ran"; }

TEST(ControlProgramThreadTest, BadThreadRequestsAreRefused)
{
    LinuxControlProgramService& program = LinuxControlProgram();
    alignas(64) static BYTE tooSmall[4096];
    TID tid = 0;
    EXPECT_NE(program.CreateThread(NeverRuns, &tid, tooSmall + sizeof tooSmall, sizeof tooSmall), 0);
    EXPECT_NE(program.CreateThread(nullptr, &tid, firstStack + stackSize, stackSize), 0);
    EXPECT_NE(program.CreateThread(NeverRuns, nullptr, firstStack + stackSize, stackSize), 0);
}

TEST(ControlProgramThreadTest, PriorityRequestsForUnknownThreadsOrOtherScopesAreRefused)
{
    LinuxControlProgramService& program = LinuxControlProgram();
    const int mainNice = NiceOf(gettid());
    // Ids 0 and 60000 are refused, 0 not being taken for the calling thread; the other three
    // requests name id 1 but carry a scope, a class or a delta that is refused.
    EXPECT_NE(program.SetPrty(PRTYS_THREAD, PRTYC_REGULAR, PRTYD_MINIMUM, 0), 0);
    EXPECT_NE(program.SetPrty(PRTYS_THREAD, PRTYC_REGULAR, PRTYD_MINIMUM, 60000), 0);
    EXPECT_NE(program.SetPrty(0, PRTYC_REGULAR, PRTYD_MINIMUM, 1), 0);
    EXPECT_NE(program.SetPrty(PRTYS_THREAD, 3, PRTYD_MINIMUM, 1), 0);
    EXPECT_NE(program.SetPrty(PRTYS_THREAD, PRTYC_REGULAR, -32, 1), 0);
    EXPECT_EQ(NiceOf(gettid()), mainNice);
}

uint64_t MemAvailableOfProc()
{
    std::ifstream in("/proc/meminfo");
    for (std::string name; in >> name;) {
        uint64_t kib = 0;
        in >> kib;
        if (name == "MemAvailable:")
            return kib * 1024;
        in.ignore(1 << 20, '\n');
    }
    return 0;
}

TEST(ControlProgramMemoryTest, MemAvailIsMemAvailableOfProcMeminfoInBytes)
{
    const uint64_t before = MemAvailableOfProc();
    uint64_t reported = 0;
    ASSERT_EQ(LinuxControlProgram().MemAvail(&reported), 0);
    const uint64_t after = MemAvailableOfProc();
    // Other processes move the figure a little between the three readings.
    const uint64_t slack = 64 << 20;
    // The slack is added to the reported side because these are unsigned: subtracting it from the
    // smaller reading would wrap to a huge number with less than 64 MiB available.
    EXPECT_GE(reported + slack, std::min(before, after));
    EXPECT_LE(reported, std::max(before, after) + slack);
}

class StagedMeminfoTest : public testing::Test {
protected:
    static fs::path MakeFolder()
    {
        char pattern[] = "/tmp/control-program-XXXXXX";
        return mkdtemp(pattern);
    }
    ~StagedMeminfoTest() override { fs::remove_all(folder); }
    LinuxControlProgramService& Staging(const std::string& text)
    {
        std::ofstream(meminfo, std::ios::trunc) << text;
        return *program;
    }

    // Members are built in this order, each from the one before: the folder, the file's name in
    // it, the service on that name. The file does not exist until Staging writes it.
    const fs::path folder = MakeFolder();
    const std::string meminfo = (folder / "meminfo").string();
    std::unique_ptr<LinuxControlProgramService> program =
        std::make_unique<LinuxControlProgramService>(meminfo.c_str());
};

TEST_F(StagedMeminfoTest, MemAvailReadsTheLineWhereverItIsAndRefusesWhatItCannotRead)
{
    std::string manyLines;
    // The 200 lines come to 10 * 19 + 90 * 20 + 100 * 21 = 4090 bytes, so the wanted line crosses
    // the 4096-byte mark and a reader that stops there would see "MemAva".
    for (int i = 0; i < 200; ++i)
        manyLines += "Filler" + std::to_string(i) + ":    123 kB\n";
    // A case without a value in bytes expects a refusal. The two limit cases lie either side of 64
    // bits: 18014398509481983 is 2^54 - 1, and times 1024 gives 2^64 - 1024, while one more would
    // give exactly 2^64 and wrap to 0.
    const struct {
        const char* name;
        std::string text;
        std::optional<uint64_t> bytes;
    } cases[] = {
        {"usual", "MemTotal:  8000 kB\nMemFree:  1000 kB\nMemAvailable:    4096 kB\nBuffers: 1 kB\n", 4096 * 1024},
        {"after many lines", manyLines + "MemAvailable: 7 kB\n", 7 * 1024},
        {"no newline at the end", "MemAvailable: 5", 5 * 1024},
        {"zero", "MemAvailable: 0 kB\n", 0},
        {"largest that fits", "MemAvailable: 18014398509481983 kB\n", 18014398509481983ull * 1024},
        {"one more than fits", "MemAvailable: 18014398509481984 kB\n", std::nullopt},
        {"missing", "MemTotal: 8000 kB\nMemFree: 1000 kB\n", std::nullopt},
        {"not a number", "MemAvailable: lots kB\n", std::nullopt},
        {"inside another line", "XMemAvailable: 5 kB\nNote MemAvailable: 6 kB\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        // A value no case expects, so a call that reports success without storing a figure is
        // caught, even where the right answer is 0.
        uint64_t bytes = 12345;
        const USHORT result = Staging(c.text).MemAvail(&bytes);
        if (c.bytes) {
            EXPECT_EQ(result, 0) << c.name;
            EXPECT_EQ(bytes, *c.bytes) << c.name;
        } else {
            EXPECT_NE(result, 0) << c.name;
        }
    }
    const std::string absent = (folder / "absent").string();
    LinuxControlProgramService noFile(absent.c_str());
    uint64_t bytes = 0;
    EXPECT_NE(noFile.MemAvail(&bytes), 0);
}

// The allocator holds a request to the figure the last query reported, as a
// bean count asks right before each allocation.
TEST_F(StagedMeminfoTest, AllocSegRefusesARequestAboveTheLargestFreeBlock)
{
    SEL selector = 0;
    uint64_t bytes = 0;
    Staging("MemAvailable: 64 kB\n");
    EXPECT_EQ(program->AllocSeg(0, &selector, SEG_NONSHARED), 0);
    EXPECT_EQ(program->FreeSeg(selector), 0);
    Staging("MemAvailable: 63 kB\n");
    // This query brings in the new figure, 63 * 1024 = 64512. Size 0 asks for a full 65536 bytes
    // and is too much, 64512 just fits and 64513 is one byte over.
    EXPECT_EQ(program->MemAvail(&bytes), 0);
    EXPECT_NE(program->AllocSeg(0, &selector, SEG_NONSHARED), 0);
    EXPECT_EQ(program->AllocSeg(64512, &selector, SEG_NONSHARED), 0);
    EXPECT_NE(program->AllocSeg(64513, &selector, SEG_NONSHARED), 0);
    Staging("nothing to read\n");
    // A failed query does not leave the old 64512 in force: after it even 16 bytes are refused.
    EXPECT_NE(program->MemAvail(&bytes), 0);
    EXPECT_NE(program->AllocSeg(16, &selector, SEG_NONSHARED), 0);
}

TEST_F(StagedMeminfoTest, AllocSegAsksForTheFigureWhenNoQueryCameFirst)
{
    SEL selector = 0;
    Staging("MemAvailable: 1 kB\n");
    // With no MemAvail call before it, the allocation has to fetch the figure itself: 1 * 1024
    // bytes, so 1025 is refused and 1024 passes.
    EXPECT_NE(program->AllocSeg(1025, &selector, SEG_NONSHARED), 0);
    EXPECT_EQ(program->AllocSeg(1024, &selector, SEG_NONSHARED), 0);
}

TEST(ControlProgramMemoryTest, SegmentsAreDistinctWritableMappingsThatFreeSegReleases)
{
    LinuxControlProgramService program;
    std::set<SEL> selectors;
    std::vector<void*> bases;
    for (int i = 0; i < 32; ++i) {
        SEL selector = 0;
        ASSERT_EQ(program.AllocSeg(i % 2 ? 1500 : 0, &selector, SEG_NONSHARED), 0);
        void* base = program.SegmentAddress(selector);
        ASSERT_NE(base, nullptr);
        std::memset(base, 0xA5, i % 2 ? 1500 : 65536);
        selectors.insert(selector);
        bases.push_back(base);
    }
    EXPECT_EQ(selectors.size(), 32u);
    EXPECT_EQ(selectors.count(0), 0u);

    const long page = sysconf(_SC_PAGESIZE);
    unsigned char residency = 0;
    for (const SEL selector : selectors)
        EXPECT_EQ(program.FreeSeg(selector), 0);
    // mincore fails for a range that is not mapped, which makes it a way to ask about freed memory
    // without touching it. The bases were noted earlier because SegmentAddress gives null for a
    // freed selector.
    for (void* base : bases)
        EXPECT_EQ(mincore(base, static_cast<size_t>(page), &residency), -1) << "still mapped";
    EXPECT_NE(program.FreeSeg(*selectors.begin()), 0);
    EXPECT_NE(program.FreeSeg(0), 0);
    EXPECT_EQ(program.SegmentAddress(*selectors.begin()), nullptr);
}

TEST(ControlProgramMemoryTest, BadSegmentRequestsAreRefused)
{
    LinuxControlProgramService program;
    // Before the first segment the table does not exist yet.
    EXPECT_NE(program.FreeSeg(1), 0);
    EXPECT_EQ(program.SegmentAddress(1), nullptr);
    SEL selector = 0;
    EXPECT_NE(program.AllocSeg(16, nullptr, SEG_NONSHARED), 0);
    EXPECT_NE(program.AllocSeg(16, &selector, 1), 0);
    EXPECT_NE(program.MemAvail(nullptr), 0);
}

TEST(ControlProgramSleepTest, SleepWaitsAtLeastTheTimeAndZeroOnlyYields)
{
    LinuxControlProgramService& program = LinuxControlProgram();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(program.Sleep(0), 0);
    EXPECT_EQ(program.Sleep(30), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

constexpr int64_t ms = 1000000;
constexpr int64_t second = NANOS_PER_SECOND;
constexpr int64_t k = 1797000000 * second; // a whole second in 2026

TEST(WallSecondsTest, TheFirstWholeSecondAfterATime)
{
    // The result is strictly later than the time: k itself gives k + 1 s, not k. Times below zero
    // must round down rather than towards zero, so -1 gives 0 and one nanosecond before -1 s gives
    // -1 s.
    const struct {
        int64_t t, expected;
    } cases[] = {
        {k, k + second},           {k + 1, k + second},          {k + second - 1, k + second},
        {0, second},               {-1, 0},                      {-second, 0},
        {-second - 1, -second},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstWholeSecondAfter(c.t), c.expected) << c.t;
}

TEST(WallSecondsTest, ASleepEndsLeadBeforeTheNearestSecondAndKeepsItsLengthFromThere)
{
    constexpr int64_t lead = WALL_SECOND_LEAD;
    // The start is moved to the nearest point that lies lead before a whole second, and the
    // duration counts from there. From k + 400 ms that point is k - lead, so a one-second sleep
    // ends at k + 1 s - lead; from k + 600 ms it is k + 1 s - lead, and the sleep ends at k + 2 s
    // - lead.
    const struct {
        const char* what;
        int64_t now, duration, expected;
    } cases[] = {
        {"woken on the grid", k - lead, second, k + second - lead},
        {"after a 4 ms bean count", k - lead + 4 * ms, second, k + second - lead},
        {"after a measurement of 0.4 s", k - lead + 400 * ms, second, k + second - lead},
        {"three seconds from the grid", k - lead + 1 * ms, 3 * second, k + 3 * second - lead},
        {"first sleep from early in a second", k + 400 * ms, second, k + second - lead},
        {"first sleep from late in a second", k + 600 * ms, second, k + 2 * second - lead},
        {"first sleep from just before a lead point", k - lead - 1, second, k + second - lead},
        {"first sleep from just after a lead point", k - lead + 1, 2 * second, k + 2 * second - lead},
        {"before 1970", -2 * second + 400 * ms, second, -second - lead},
        {"before 1970, late in a second", -2 * second + 600 * ms, second, -lead},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AlignedWakeUp(c.now, c.duration, lead), c.expected) << c.what;
        EXPECT_GE(AlignedWakeUp(c.now, c.duration, lead), c.now) << c.what;
    }
}

// Two clocks the test moves, and a wall clock that may be set during a sleep:
// journals each deadline as seconds after k.
class ScriptedSleeper : public WallSleeper {
public:
    int64_t WallNow() override { return wall; }
    int64_t MonotonicNow() override { return monotonic; }
    bool SleepUntil(int64_t deadline) override
    {
        deadlines.push_back(deadline);
        // A planned interruption: both clocks run on by stepAfter, the wall clock jumps by step on
        // top, and false reports that the deadline was not reached. Setting stepAfter to -1
        // disarms it, so the next sleep runs to its end.
        if (stepAfter >= 0) {
            monotonic += stepAfter;
            wall += stepAfter + step;
            stepAfter = -1;
            return false;
        }
        monotonic += deadline - wall;
        wall = deadline;
        return true;
    }

    int64_t wall = 0;
    int64_t monotonic = 5 * second;
    int64_t stepAfter = -1; // when the next sleep is interrupted, how far into it
    int64_t step = 0;       // and by how much the wall clock is set
    std::vector<int64_t> deadlines;
};

TEST(WallClockSleepTest, AClockSetDuringASleepMovesItsRestToTheNewGridAndKeepsItsLength)
{
    constexpr int64_t lead = WALL_SECOND_LEAD;
    // With 2 ms gone at the start, a one-second sleep interrupted after 200 ms has 1000 - 2 - 200
    // = 798 ms left, and a three-second one interrupted after a second has 1998 ms. Only a rest of
    // a second or more is held to the grid below.
    const struct {
        const char* what;
        int64_t duration, stepAfter, step;
    } cases[] = {
        {"an hour back, early in a one-second sleep", second, 200 * ms, -3600 * second - 300 * ms},
        {"an hour forward, early in a one-second sleep", second, 100 * ms, 3600 * second + 450 * ms},
        {"an hour back, a second into a three-second sleep", 3 * second, second, -3600 * second - 700 * ms},
        {"a night's suspend, a second into a three-second sleep", 3 * second, second, 8 * 3600 * second + 123 * ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSleeper sleeper;
        sleeper.wall = k - lead + 2 * ms; // just after the last wake-up
        sleeper.stepAfter = c.stepAfter;
        sleeper.step = c.step;
        const int64_t began = sleeper.monotonic;
        SleepToWallSecond(c.duration, sleeper);
        ASSERT_EQ(sleeper.deadlines.size(), 2u);
        EXPECT_EQ(sleeper.deadlines[0], k + c.duration - lead);
        const int64_t slept = sleeper.monotonic - began;
        // Moving to the new grid may shift the end by up to half a second either way. The length
        // is taken from the monotonic clock, which the step leaves alone.
        EXPECT_LE(std::llabs(slept - (c.duration - 2 * ms)), second / 2) << "slept " << slept;
        if (c.duration - 2 * ms - c.stepAfter >= second) {
            EXPECT_EQ((sleeper.wall + lead) % second, 0) << "ends lead before a second";
        }
    }
}

TEST(WallClockSleepTest, AClockSetAtTheVeryEndOfASleepEndsIt)
{
    ScriptedSleeper sleeper;
    sleeper.wall = k - WALL_SECOND_LEAD;
    // The interruption comes when the full second has been slept. The wall clock then reads an
    // hour before the deadline, but nothing is left of the length, so no second deadline may be
    // set.
    sleeper.stepAfter = second;
    sleeper.step = -3600 * second;
    SleepToWallSecond(second, sleeper);
    EXPECT_EQ(sleeper.deadlines.size(), 1u);
}

// On the real clock: whole seconds end on the grid, never before their time
// (how soon after it is the benchmark's figure, not a test's), whether a sleep
// follows the last one's second or needs the timer set anew.
TEST(ControlProgramSleepTest, WholeSecondsEndOnTheWallClockGridNeverEarly)
{
    LinuxControlProgramService& program = LinuxControlProgram();
    for (ULONG milliseconds : {1000u, 1000u, 2000u, 1000u}) {
        // Read before Sleep takes its own time. A later start gives the same or a later wake-up,
        // so the bound worked out from this reading is one that Sleep has to meet.
        const int64_t before = WallClockNow();
        EXPECT_EQ(program.Sleep(milliseconds), 0);
        EXPECT_GE(WallClockNow(), AlignedWakeUp(before, milliseconds * ms, WALL_SECOND_LEAD)) << milliseconds;
    }
}

} // namespace
