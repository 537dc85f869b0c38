// SPDX-License-Identifier: MIT
// The countdown's moves told to the host (CountdownMoved) while the session
// asked through its named call, and never otherwise: each move as a row.
#include <algorithm>

#include "input_hook.h"
#include "saver_fixture.h"
#include "saver_state.h"
#include "tessmir.h"

namespace {

void Hook(QMSG message) { SaverInputHook(0, &message, 1); }

class CountdownTell : public SaverTest {
protected:
    CountdownTell()
    {
        ShareSaverCalls();
        INSTALLSAVER();
    }
    ~CountdownTell() override { Host().saverCalls.tellMoves(false); }

    // The tells the host was given since the last look.
    long Told()
    {
        // Counts the exact entry "CountdownMoved" and then empties the whole journal, other
        // entries included, so a second call with no move in between gives 0.
        std::vector<std::string>& journal = Host().journal;
        const long told = std::count(journal.begin(), journal.end(), "CountdownMoved");
        journal.clear();
        return told;
    }
};

struct MoveCase {
    const char* name;
    // Both steps are plain function pointers, so the lambdas in the table can capture nothing and
    // reach the host through their parameter.
    void (*before)(FakeSaverHost&); // the state it starts from, untold
    void (*move)(FakeSaverHost&);
    long told; // while asked
};

const MoveCase MOVES[] = {
    {"a step", [](FakeSaverHost&) { ADJUSTSAVER(1, 5, 0, 0, 0, 0); }, [](FakeSaverHost&) { ADVANCESAVER(); }, 1},
    {"the step that blanks, and the blank", [](FakeSaverHost&) { ADJUSTSAVER(1, 1, 0, 0, 0, 0); },
     [](FakeSaverHost&) { ADVANCESAVER(); }, 2},
    {"a tick of a saver switched off", [](FakeSaverHost&) { ADJUSTSAVER(0, 5, 0, 0, 0, 0); },
     [](FakeSaverHost&) { ADVANCESAVER(); }, 0},
    {"a tick of a countdown run out behind another screen group",
     [](FakeSaverHost& host) {
         // The countdown of 1 runs out in this tick while screen group 3 is current, so the
         // measured tick finds nothing left to count and must tell nothing.
         ADJUSTSAVER(1, 1, 0, 0, 0, 0);
         host.infoSeg.sgCurrent = 3;
         ADVANCESAVER();
     },
     [](FakeSaverHost&) { ADVANCESAVER(); }, 0},
    {"a key", [](FakeSaverHost&) { ADJUSTSAVER(1, 5, 0, 0, 0, 0); }, [](FakeSaverHost&) { Hook(Message(WM_CHAR)); }, 1},
    {"the hold corner entered", [](FakeSaverHost&) { ADJUSTSAVER(1, 5, 0, 0, 0, 0); },
     [](FakeSaverHost&) { Hook(PointerAt(639, 0)); }, 1},
    {"a move inside the hold corner",
     [](FakeSaverHost&) {
         // Entering the corner is itself a move, so it belongs to the preparation; the measured
         // move from (639, 0) to (639, 1) stays inside.
         ADJUSTSAVER(1, 5, 0, 0, 0, 0);
         Hook(PointerAt(639, 0));
     },
     [](FakeSaverHost&) { Hook(PointerAt(639, 1)); }, 0},
    {"the blank corner", [](FakeSaverHost&) { ADJUSTSAVER(1, 5, 0, 0, 0, 0); },
     [](FakeSaverHost&) { Hook(PointerAt(639, 479)); }, 1},
    {"a key that lights the screen: the reload and the light",
     [](FakeSaverHost&) {
         ADJUSTSAVER(1, 1, 0, 0, 0, 0);
         ADVANCESAVER();
     },
     [](FakeSaverHost&) { Hook(Message(WM_CHAR)); }, 2},
    {"new settings", [](FakeSaverHost&) {}, [](FakeSaverHost&) { ADJUSTSAVER(1, 9, 0, 0, 0, 0); }, 1},
};

TEST_F(CountdownTell, EachMoveIsToldOnlyWhileAskedFor)
{
    for (const MoveCase& c : MOVES) {
        for (bool asked : {false, true}) {
            // Each run starts afresh: one row leaves sgCurrent at 3, and others leave the screen
            // blanked or the countdown changed.
            InitialiseSaverData(Data());
            INSTALLSAVER();
            Host().infoSeg.sgCurrent = 1;
            c.before(Host());
            Host().saverCalls.tellMoves(asked);
            // The preparation may have been told, since the previous row's last run leaves the
            // asking on; this look discards those tells before the measured move.
            Told();
            c.move(Host());
            EXPECT_EQ(Told(), asked ? c.told : 0) << c.name << (asked ? ", asked" : ", not asked");
        }
    }
}

TEST_F(CountdownTell, AskedNoLongerItIsNoLongerTold)
{
    // The count goes 5 to 4 while asked, then 4 to 3 untold, and the key reloads it to 5, also
    // untold.
    ADJUSTSAVER(1, 5, 0, 0, 0, 0);
    Host().saverCalls.tellMoves(true);
    ADVANCESAVER();
    EXPECT_EQ(Told(), 1);
    Host().saverCalls.tellMoves(false);
    ADVANCESAVER();
    Hook(Message(WM_CHAR));
    EXPECT_EQ(Told(), 0);
    EXPECT_EQ(Data().countdown, 5); // the countdown kept its rules
}

} // namespace
