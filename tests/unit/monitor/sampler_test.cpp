// SPDX-License-Identifier: MIT
// The free-memory sampler: how a bean count ends, what a cycle publishes and
// how long it sleeps, and that the published figures are read whole while the
// thread runs.
#include <thread>

#include "program_fixture.h"
#include "program_state.h"
#include "sampler.h"
#include "settings.h"

namespace {

using SamplerTest = ProgramTest;

// One scripted run of the count. The platform fake answers from avail first and then repeats
// availAfter, and it hands out allocResults before granting every further request. A row can
// therefore script the first few steps and leave the rest to the repeated answer.
struct BeanCase {
    const char* name;
    USHORT minimumSize;
    std::deque<uint64_t> avail;
    uint64_t availAfter;
    std::deque<USHORT> allocResults;
    // A size of 0 stands for a full 65536-byte segment, since 65536 does not fit in a USHORT.
    std::vector<USHORT> requests; // sizes passed to DosAllocSeg, in order (up to the first 5)
    uint64_t freeBytes;
    USHORT capped;
    // Equals the number of granted requests: a refused request gives no segment to free, so a
    // refusal at the fifth step leaves 4.
    size_t freed;
};

class BeanCountTest : public ProgramTest, public ::testing::WithParamInterface<BeanCase> {};

TEST_P(BeanCountTest, EndsAndPublishes)
{
    const BeanCase& c = GetParam();
    ConfigRecord.minimumSize = c.minimumSize;
    platform.memAvail = c.avail;
    platform.memAvailAfterScript = c.availAfter;
    platform.allocResults = c.allocResults;
    countCapped = c.capped ? 0 : 1; // the opposite, so the count must write it
    CountFreeMemory();
    EXPECT_EQ(freeBytes, c.freeBytes);
    EXPECT_EQ(countCapped, c.capped);
    std::vector<std::string> allocs = platform.Calls("DosAllocSeg");
    std::vector<std::string> expected;
    for (USHORT size : c.requests)
        expected.push_back(CallText("DosAllocSeg", size, 0));
    // Trims the recorded calls to the length of the row's list, so the 512-grant row need not
    // spell out every request. If too few calls were made, the lists still differ in length and
    // the test fails. The free count below covers the requests that were cut off.
    allocs.resize(std::min(allocs.size(), expected.size()));
    EXPECT_EQ(allocs, expected);
    EXPECT_EQ(platform.Count("DosFreeSeg"), c.freed);
}

// The total is the sum of granted sizes: four grants of 65536 before a refusal give 262144, and
// 512 of them give 33554432 with the cap flag set. The loop goes on while the reported block is at
// least the minimum, so 1024 is counted and 1023 is not. With a minimum of 0, a report of 0 still
// leads to a request, and only the refusal (8) ends the count at 100.
INSTANTIATE_TEST_SUITE_P(
    Sampler, BeanCountTest,
    ::testing::Values(
        BeanCase{"FirstReportBelowMinimum", 1024, {1023}, 0, {}, {}, 0, 0, 0},
        BeanCase{"AvailEqualToMinimumIsCounted", 1024, {1024}, 0, {}, {1024}, 1024, 0, 1},
        BeanCase{"SmallBlockIsRequestedWhole", 1024, {1500}, 0, {}, {1500}, 1500, 0, 1},
        BeanCase{"FullSegmentIsSizeZero", 1024, {65536}, 0, {}, {0}, 65536, 0, 1},
        BeanCase{"LargerBlockIsCappedAt64K", 1024, {70000}, 0, {}, {0}, 65536, 0, 1},
        BeanCase{"RefusalAtTheFifthStep", 1024, {}, 65536, {0, 0, 0, 0, 8}, {0, 0, 0, 0, 0}, 262144, 0, 4},
        BeanCase{"FiveHundredTwelveGrantsCap", 1024, {}, 65536, {}, {0, 0, 0, 0, 0}, 33554432, 1, 512},
        BeanCase{"MinimumZeroLetsAnEmptyBlockThrough", 0, {100, 0}, 0, {0, 8}, {100, 0}, 100, 0, 1},
        BeanCase{"ReportAboveFourGiB", 1024, {6ull << 30}, 0, {}, {0}, 65536, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The supply never drops below the minimum and no request is refused, so the limit of 512 segments
// is the only thing that can end this count.
TEST_F(SamplerTest, NeverAsksForAFiveHundredThirteenthSegment)
{
    platform.memAvailAfterScript = 65536;
    ConfigRecord.minimumSize = 1024;
    CountFreeMemory();
    EXPECT_EQ(platform.Count("DosAllocSeg"), 512u);
}

// Publishes before anything is freed, and frees the last segment first.
TEST_F(SamplerTest, PublishesThenFreesInReverseOrder)
{
    std::vector<uint64_t> seenFreeBytes;
    std::vector<USHORT> seenCapped;
    // The hook runs as each call is journalled, so it captures the published figures as they stand
    // at the moment of each free. Reading them after the count could not show the order.
    platform.onRecord = [&](const std::string& entry) {
        if (entry.starts_with("DosFreeSeg")) {
            seenFreeBytes.push_back(freeBytes);
            seenCapped.push_back(countCapped);
        }
    };
    platform.memAvailAfterScript = 65536;
    // Four grants, then a refusal, which leaves the handles 1 to 4 to be freed.
    platform.allocResults = {0, 0, 0, 0, 8};
    ConfigRecord.minimumSize = 1024;
    CountFreeMemory();
    EXPECT_EQ(platform.Calls("DosFreeSeg"),
              (std::vector<std::string>{"DosFreeSeg(4)", "DosFreeSeg(3)", "DosFreeSeg(2)", "DosFreeSeg(1)"}));
    EXPECT_EQ(seenFreeBytes, std::vector<uint64_t>(4, 262144));
    EXPECT_EQ(seenCapped, std::vector<USHORT>(4, 0));
}

TEST_F(SamplerTest, CycleSleepsTheIntervalInMilliseconds)
{
    // The product needs more than 16 bits: 300 seconds is already 300000 ms, and 65535 gives
    // 65535000. An interval of 0 must still call the sleep, with 0.
    for (USHORT interval : {0, 1, 60, 300, 65535}) {
        platform.ClearJournal();
        ConfigRecord.updateInterval = interval;
        SampleFreeMemory();
        EXPECT_EQ(platform.Calls("DosSleep"), std::vector<std::string>{CallText("DosSleep", interval * 1000u)});
    }
}

// With the bean count off, the cycle takes the system's figure as it is. The value is 24 GiB,
// which would be cut if it passed through 32 bits, and the flag is raised beforehand so that a
// stray write to it would show.
TEST_F(SamplerTest, SystemReportIsPublishedAndLeavesTheCapFlag)
{
    countCapped = 1;
    platform.memAvail = {25769803776ull};
    SampleFreeMemory();
    EXPECT_EQ(freeBytes, 25769803776ull);
    EXPECT_EQ(countCapped, 1);
    EXPECT_EQ(platform.Count("DosAllocSeg"), 0u);
}

TEST_F(SamplerTest, BeanCountSwitchTakesEffectAtTheNextCycle)
{
    platform.memAvailAfterScript = 4096;
    ConfigRecord.minimumSize = 1024;
    SampleFreeMemory();
    EXPECT_EQ(platform.Count("DosAllocSeg"), 0u);
    // Changed between two cycles with no other call, so the sampler has to read the switch afresh
    // in each cycle.
    ConfigRecord.beanCount = 1;
    SampleFreeMemory();
    EXPECT_EQ(platform.Count("DosAllocSeg"), 512u);
    EXPECT_EQ(freeBytes, 512u * 4096u);
}

// A type of its own, so that the expected throw cannot be satisfied by some other exception.
struct StopSampler {};

TEST_F(SamplerTest, ThreadLowersItsOwnPriorityFirstThenCyclesWithoutPauseBeforeTheSettings)
{
    // Lets the thread's endless loop run a few cycles, then leaves it.
    int cyclesLeft = 3;
    // The exception leaves from inside the third sleep. That sleep is already in the journal by
    // then, which is why three are expected below.
    platform.onRecord = [&](const std::string& entry) {
        if (entry.starts_with("DosSleep") && --cyclesLeft == 0)
            throw StopSampler{};
    };
    // Shows up as the last argument of the priority call, which must be the first thing the thread
    // does.
    samplerThreadId = 7;
    EXPECT_THROW(MemorySamplerThread(), StopSampler);
    const std::vector<std::string> journal = platform.Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "DosSetPrty(2,2,-31,7)");
    EXPECT_EQ(platform.Calls("DosSleep"), std::vector<std::string>(3, "DosSleep(0)"));
}

TEST_F(SamplerTest, PublishedFiguresAreReadWholeWhileTheThreadRuns)
{
    platform.memAvailAfterScript = 65536;
    ConfigRecord.minimumSize = 1024;
    std::atomic<bool> stop = false;
    // The thread works on this test's locals and on the shared platform, so it must be joined
    // before the test returns. The cycle limit ends it even if stop is never seen.
    std::thread sampler([&] {
        for (int cycle = 0; cycle < 50 && !stop; ++cycle)
            SampleFreeMemory();
    });
    for (int i = 0; i < 2000; ++i) {
        ConfigRecord.beanCount = i % 2;
        // Each figure is copied once, so the three comparisons below judge a single read. The
        // allowed values are the initial 0, the system report of 65536 and the full bean count of
        // 512 * 65536; which one is seen depends on timing.
        const uint64_t bytes = freeBytes;
        const USHORT capped = countCapped;
        EXPECT_TRUE(bytes == 0 || bytes == 65536 || bytes == 33554432) << bytes;
        EXPECT_LE(capped, 1);
    }
    stop = true;
    sampler.join();
}

} // namespace
