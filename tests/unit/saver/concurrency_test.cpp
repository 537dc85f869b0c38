// SPDX-License-Identifier: MIT
// The input hook in its own thread and the ticks in the program's thread at
// the same time, as the listener and the timer run them: no adapter sequence
// may overlap another, and the state must come out consistent. Run under
// ThreadSanitizer too.
#include <atomic>
#include <thread>

#include "input_hook.h"
#include "saver_fixture.h"
#include "tessmir.h"

namespace {

using Concurrency = SaverTest;

constexpr int ROUNDS = 2000;

void Send(QMSG qmsg) { SaverInputHook(0, &qmsg, 1); }

TEST_F(Concurrency, HookAndTicksTogetherNeverOverlapAnAdapterSequence)
{
    INSTALLSAVER();
    ADJUSTSAVER(1, 0, 1, 1, 1, 1);

    std::atomic<bool> done{false};
    std::thread listener([&done] {
        for (int i = 0; i < ROUNDS; ++i) {
            Send(PointerAt(static_cast<int16_t>(i % 600), 200)); // activity
            Send(PointerAt(639, 479));                            // blank corner
            Send(Message(WM_CHAR));                               // activity
        }
        done = true;
    });
    int ticks = 0;
    for (; !done; ++ticks)
        ADVANCESAVER();
    listener.join();

    EXPECT_GT(ticks, 0);
    EXPECT_EQ(Ports().Overlaps(), 0);
    Send(Message(WM_CHAR));
    EXPECT_EQ(Data().screenBlanked, 0);
    // Every palette blank was undone by a restore: nothing is left saved.
    EXPECT_EQ(Data().dac8514Saved, 0);
    EXPECT_EQ(Data().dacVgaSaved, 0);
}

} // namespace
