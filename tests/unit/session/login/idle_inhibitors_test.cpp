// SPDX-License-Identifier: MIT
// Which of logind's inhibitors hold the countdown, and when the holds ask
// logind for them: in the countdown's last seconds and while one holds,
// never while the screen is dark.
#include <gtest/gtest.h>

#include "inhibitor_looks.h"
#include "session/login_session.h"

namespace {

TEST(IdleInhibitors, OnlyABlockOnIdleHolds)
{
    struct Case {
        const char* what;
        const char* mode;
        bool holds;
    };
    const Case cases[] = {
        {"idle", "block", true},
        {"sleep:idle", "block", true},
        {"idle:handle-lid-switch", "block", true},
        {"idle", "delay", false}, // idle has no delay; only a block holds
        {"sleep", "block", false},
        {"handle-idle-key", "block", false}, // a word that merely contains "idle"
        {"idlex:xidle", "block", false},
        {"", "block", false},
        {"idle", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InhibitsIdle(c.what, c.mode), c.holds) << c.what << " / " << c.mode;
}

saverhost::SaverState Lit(int countdown, bool enabled = true, int reload = 600)
{
    saverhost::SaverState state;
    state.enabled = enabled;
    state.countdown = countdown;
    state.reload = reload;
    return state;
}

TEST(IdleInhibitors, LooksComeAsTheCountdownRunsOutAndWhileOneHolds)
{
    saverhost::SaverState dark = Lit(-1);
    dark.blanked = true;
    struct Case {
        const char* name;
        saverhost::SaverState state;
        bool held;
        int warn;
        int ms;
    };
    const Case cases[] = {
        {"a full countdown waits for its last seconds", Lit(600), false, 0, (600 - LOOK_AHEAD_S) * 1000},
        {"just before them", Lit(LOOK_AHEAD_S + 1), false, 0, 1000},
        {"in them, at once", Lit(LOOK_AHEAD_S), false, 0, 0},
        {"at the last second", Lit(0), false, 0, 0},
        {"held, again and again", Lit(600), true, 0, LOOK_HELD_MS},
        {"dark: never", dark, false, 0, -1},
        {"dark, even when held", dark, true, 0, -1},
        {"saver off: only to see it back", Lit(600, false), false, 0, LOOK_OFF_MS},
        {"no countdown", Lit(-1), false, 0, LOOK_OFF_MS},
        // A hold seen only once the warning has begun would dim the screen
        // under a film for the seconds between.
        {"a 10 s warning: from the second before it", Lit(600), false, 10, (600 - 11) * 1000},
        {"a 10 s warning: in the second before it", Lit(11), false, 10, 0},
        {"a 1 s warning: the last seconds still", Lit(600), false, 1, (600 - LOOK_AHEAD_S) * 1000},
        {"a warning longer than the delay: all of it", Lit(5, true, 5), false, 30, 0},
        {"held, with a warning", Lit(600), true, 10, LOOK_HELD_MS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextInhibitorLookMs(c.state, c.held, c.warn), c.ms) << c.name;
}

} // namespace
