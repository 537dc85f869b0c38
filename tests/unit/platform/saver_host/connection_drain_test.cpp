// SPDX-License-Identifier: MIT
// What the loop does with its connection before it sleeps, on a recording
// connection: an event that a handler's round trip or the loop's own flush
// read into the client library is offered before the drain returns, and the
// drain returns only after a read that followed its last flush found nothing.
// gtest before Xlib: Xlib defines macros such as None and Bool.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "connection_drain.h"

namespace {

// Events carry their number as the serial. `onFlush` is what the next flush
// reads off the socket into the library's queue.
class RecordingConnection final : public DrainedConnection {
public:
    std::vector<std::string> journal;
    std::deque<unsigned long> queue;
    std::deque<unsigned long> onFlush;

    void Flush() override
    {
        journal.push_back("flush");
        queue.insert(queue.end(), onFlush.begin(), onFlush.end());
        onFlush.clear();
    }
    int Readable() override
    {
        journal.push_back("readable " + std::to_string(queue.size()));
        return static_cast<int>(queue.size());
    }
    void Next(XEvent* event) override
    {
        event->xany.serial = queue.front();
        queue.pop_front();
    }
};

struct DrainCase {
    const char* name;
    std::deque<unsigned long> queued;
    std::deque<unsigned long> onFlush;
    // Offered event -> events a handler's round trip reads into the queue.
    unsigned long roundTripAfter;
    std::deque<unsigned long> roundTrip;
    std::vector<std::string> journal;
};

const DrainCase drainCases[] = {
    {"nothing to read", {}, {}, 0, {}, {"flush", "readable 0"}},
    {"one batch", {1, 2}, {}, 0, {}, {"flush", "readable 2", "event 1", "event 2", "batch end", "flush", "readable 0"}},
    // A motion sent as the cover maps: the cover's own round trip reads it
    // in behind the batch being handled.
    {"a handler's round trip reads the next event in",
     {1},
     {},
     1,
     {2},
     {"flush", "readable 1", "event 1", "batch end", "flush", "readable 1", "event 2", "batch end", "flush",
      "readable 0"}},
    {"the first flush reads events in", {}, {7}, 0, {}, {"flush", "readable 1", "event 7", "batch end", "flush", "readable 0"}},
};

class Drain : public ::testing::TestWithParam<DrainCase> {};

TEST_P(Drain, OffersEverythingTheLibraryHoldsBeforeTheLoopSleeps)
{
    const DrainCase& c = GetParam();
    RecordingConnection connection;
    connection.queue = c.queued;
    connection.onFlush = c.onFlush;
    std::atomic<bool> lost{false};
    DrainConnection(
        connection,
        [&](XEvent& event) {
            connection.journal.push_back("event " + std::to_string(event.xany.serial));
            if (event.xany.serial == c.roundTripAfter)
                connection.queue.insert(connection.queue.end(), c.roundTrip.begin(), c.roundTrip.end());
        },
        [&] { connection.journal.push_back("batch end"); }, lost);
    EXPECT_EQ(connection.journal, c.journal) << c.name;
    EXPECT_TRUE(connection.queue.empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, Drain, ::testing::ValuesIn(drainCases));

// Events read in by the flush that follows a batch: the loop must not sleep
// on them.
TEST(Drain, ReadsAgainAfterTheFlushThatFollowsABatch)
{
    RecordingConnection connection;
    connection.queue = {1};
    std::atomic<bool> lost{false};
    DrainConnection(
        connection, [&](XEvent& event) { connection.journal.push_back("event " + std::to_string(event.xany.serial)); },
        [&, once = true]() mutable {
            if (std::exchange(once, false))
                connection.onFlush = {2};
        },
        lost);
    EXPECT_EQ(connection.journal,
              (std::vector<std::string>{"flush", "readable 1", "event 1", "flush", "readable 1", "event 2", "flush",
                                        "readable 0"}));
}

TEST(Drain, StopsWhenTheConnectionIsLost)
{
    RecordingConnection connection;
    connection.queue = {1, 2, 3};
    std::atomic<bool> lost{false};
    DrainConnection(
        connection,
        [&](XEvent& event) {
            connection.journal.push_back("event " + std::to_string(event.xany.serial));
            lost = true;
        },
        [&] { connection.journal.push_back("batch end"); }, lost);
    EXPECT_EQ(connection.journal, (std::vector<std::string>{"flush", "readable 3", "event 1", "batch end"}));
}

} // namespace
