// SPDX-License-Identifier: MIT
// BlankScreen and UnblankScreen, observed at the port bus: each adapter
// routine asks for a range of its own, so the journal of requested ranges
// shows which routines ran and in which order.
#include <thread>

#include "blank_dispatch.h"
#include "saver_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Each;

namespace {

// The range each routine requests.
const char* const BLANK_8514 = "2EB-2ED";
// The four blank ranges differ from one another, so a list of them identifies both the routines
// that ran and their order.
const char* const BLANK_VGA = "3C7-3C9";
const char* const BLANK_EGA = "3BA-3DA";
const char* const BLANK_MONO = "3B4-3BB";
const char* const RESTORE_8514 = "2EC-2ED";
const char* const RESTORE_VGA = "3C8-3C9";
// The EGA restore asks for the same range as the EGA blank, so the text alone cannot tell them
// apart. Only the position in the journal does.
const char* const RESTORE_EGA = "3BA-3DA";
const char* const RESTORE_MONO = "3B4-3B5";

struct FlagsCase {
    // A flag counts as set for any value other than 0. The row with 7 and 0xFFFF expects the same
    // routines as 1 would give.
    uint16_t blank8514, blankVGA, blankEGA, blankMono;
    std::vector<std::string> blank;
    // Restores are expected in the same adapter order as the blanks, 8514 first and monochrome
    // last, not in reverse.
    std::vector<std::string> restore;
};

class Dispatch : public SaverTest, public ::testing::WithParamInterface<FlagsCase> {
protected:
    void SetFlags(const FlagsCase& row)
    {
        Data().blank8514 = row.blank8514;
        Data().blankVGA = row.blankVGA;
        Data().blankEGA = row.blankEGA;
        Data().blankMono = row.blankMono;
    }
};

TEST_P(Dispatch, RunsTheRoutinesOfTheFlaggedAdaptersInTheFixedOrder)
{
    const FlagsCase& row = GetParam();
    SetFlags(row);

    BlankScreen();
    EXPECT_EQ(Data().screenBlanked, 1);
    EXPECT_THAT(Ports().Requests(), ElementsAreArray(row.blank));
    // The state has to be 1 before the first port is requested, so that a reader of the flag never
    // sees 0 while an adapter is going dark. With no flags set the list is empty and Each holds
    // trivially.
    EXPECT_THAT(Ports().BlankedAtRequests(), Each(1));

    UnblankScreen();
    EXPECT_EQ(Data().screenBlanked, 0);
    // The journal is not cleared between the two calls, so the second check expects the blank
    // requests followed by the restore requests.
    std::vector<std::string> both = row.blank;
    both.insert(both.end(), row.restore.begin(), row.restore.end());
    EXPECT_THAT(Ports().Requests(), ElementsAreArray(both));
    std::vector<uint16_t> blanked = Ports().BlankedAtRequests();
    // Skips the entries of the blank phase. With only the VGA flag set there are two entries, 1
    // and 0, and just the last is compared with 0: the state is cleared before the restore begins.
    EXPECT_THAT(std::vector<uint16_t>(blanked.begin() + row.blank.size(), blanked.end()), Each(0));
}

// 8514 VGA EGA mono   blank requests                                   restore requests
const FlagsCase flagsCases[] = {
    {1, 1, 1, 1, {BLANK_8514, BLANK_VGA, BLANK_EGA, BLANK_MONO}, {RESTORE_8514, RESTORE_VGA, RESTORE_EGA, RESTORE_MONO}},
    {0, 0, 0, 0, {}, {}},
    {0, 1, 0, 0, {BLANK_VGA}, {RESTORE_VGA}},
    {1, 0, 0, 1, {BLANK_8514, BLANK_MONO}, {RESTORE_8514, RESTORE_MONO}},
    {0, 7, 0xFFFF, 0, {BLANK_VGA, BLANK_EGA}, {RESTORE_VGA, RESTORE_EGA}},
};
INSTANTIATE_TEST_SUITE_P(Rows, Dispatch, ::testing::ValuesIn(flagsCases));

class DispatchState : public SaverTest {
protected:
    // With all four flags set, a call that wrongly got past the state check would leave requests
    // in the journal.
    DispatchState()
    {
        Data().blank8514 = 1;
        Data().blankVGA = 1;
        Data().blankEGA = 1;
        Data().blankMono = 1;
    }
};

TEST_F(DispatchState, BlankWhileBlankedAndUnblankWhileNotCallNoAdapterRoutine)
{
    // The area starts with screenBlanked at 0, so there is nothing to undo and no routine may run.
    UnblankScreen();
    EXPECT_TRUE(Ports().Requests().empty());
    EXPECT_EQ(Data().screenBlanked, 0);

    BlankScreen();
    // The count after the first blank is the reference: a second blank must add nothing to it.
    size_t afterBlank = Ports().Requests().size();
    BlankScreen();
    EXPECT_EQ(Ports().Requests().size(), afterBlank);
    EXPECT_EQ(Data().screenBlanked, 1);
}

TEST_F(DispatchState, FlagsAreReadAtTheTimeOfEachCall)
{
    Data().blank8514 = 0;
    Data().blankMono = 0;
    BlankScreen();
    // VGA was blanked, but its flag is 0 by the time of the restore, so its restore is skipped.
    // The flags decide, not a memory of what was blanked.
    Data().blankVGA = 0;
    Data().blankMono = 1;
    UnblankScreen();

    // VGA and EGA dark; then the EGA restore and a monochrome restore that
    // finds nothing blanked (no request).
    EXPECT_THAT(Ports().Requests(), ElementsAre(BLANK_VGA, BLANK_EGA, RESTORE_EGA));
}

TEST_F(DispatchState, ALockLeftByADeadHolderIsTakenOver)
{
    pthread_mutex_t& lock = Data().dispatchLock;
    // The thread ends while it owns the mutex. The join makes sure that it is gone before
    // BlankScreen runs; an ordinary mutex would then stay locked for good.
    std::thread([&lock] { pthread_mutex_lock(&lock); }).join();

    BlankScreen();

    EXPECT_EQ(Data().screenBlanked, 1);
    // One request for each of the four flagged adapters: the takeover neither skips the blanking
    // nor runs it twice.
    EXPECT_EQ(Ports().Requests().size(), 4u);
    // A further call after the takeover must still get through.
    UnblankScreen();
    EXPECT_EQ(Data().screenBlanked, 0);
}

} // namespace
