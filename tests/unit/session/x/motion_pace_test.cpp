// SPDX-License-Identifier: MIT
// How a run of raw motion is read, on a recording line whose pointer the
// steps move and whose screen darkens as the hook would: a position in the
// blank corner blanks it, any other position handed on lights it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "motion_pace.h"

namespace {

// Plays scripted steps into a MotionPace and checks the calls it makes on its MotionLine,
// journaled as text. Take turns each step into a call on the pace or a change to the
// RecordingLine, so the pace learns of a moved pointer or a darkened screen only when it next
// asks. The table rows are judged on the exact order of calls, while the last test counts entries
// over a hundred pauses. No clock runs: a pause ends when a test calls Due.
constexpr RootPoint CORNER{99, 0};

// Answers the pace from plain fields. Dark leaves no journal entry, so the rows do not pin down
// how often darkness is asked for.
class RecordingLine final : public MotionLine {
public:
    std::vector<std::string> journal;
    std::optional<RootPoint> pointer = RootPoint{10, 10};
    // Used up by one look, which lets a row place a move between two looks made within the same
    // call.
    std::optional<RootPoint> afterLook; // where the pointer is once it has been looked at
    bool dark = false;
    bool releaseOnDeliver = false; // the hook releases itself when called
    // Not owned. Deliver calls through it without a check, so it must be set before a delivery
    // with releaseOnDeliver on.
    MotionPace* pace = nullptr;

    void SelectMotion(bool on) override { journal.push_back(on ? "select motion" : "deselect motion"); }
    std::optional<RootPoint> Pointer() override
    {
        journal.push_back(pointer ? "pointer " + Text(*pointer) : "pointer elsewhere");
        // Copied before the move below, so this look still reports the old place: with the pointer
        // at 10,10 and afterLook at 20,30, this call returns 10,10 and the next one 20,30.
        const std::optional<RootPoint> seen = pointer;
        if (afterLook)
            pointer = *std::exchange(afterLook, std::nullopt);
        return seen;
    }
    void Deliver(RootPoint at) override
    {
        journal.push_back("deliver " + Text(at));
        // Set on every delivery, so handing on any place but the corner also undoes an earlier
        // "dark" step.
        dark = at.x == CORNER.x && at.y == CORNER.y;
        // Stop runs while the pace is still inside its own call to Deliver. The "release" rows
        // expect nothing after that delivery, so the pace has to notice the stop when the call
        // returns.
        if (releaseOnDeliver)
            pace->Stop();
    }
    // In the rows, -1 is what ends a pause, and it comes just before motion is selected again.
    void Arm(int ms) override { journal.push_back("arm " + std::to_string(ms)); }
    void HoldEvents(int ms) override { journal.push_back("hold " + std::to_string(ms)); }
    bool Dark() override { return dark; }

    static std::string Text(RootPoint at) { return std::to_string(at.x) + "," + std::to_string(at.y); }
};

// Steps: "motion", "press", "batch", "due", "stop", "dark", "elsewhere",
// "release" (the next delivery releases the hook), "to X,Y" and "to X,Y
// after a look". Only what
// the last step brought is compared; the earlier steps set the scene.
struct PaceCase {
    const char* name;
    std::vector<std::string> setUp;
    std::vector<std::string> steps;
    std::vector<std::string> journal;
};

// Leaves motion deselected, a pause of 45 armed and 10,10 as the position last handed on. It must
// stay above paceCases, which copies it while statics are initialised in order of definition.
const std::vector<std::string> RUN_UNDER_WAY = {"motion", "batch"};

// An empty last column is a real expectation: the steps must bring no call. In the "after a look"
// row, Due sees 10,10 again, ends the pause and selects motion, and only the second look finds
// 20,30. Without that look after the selection, a move made while motion was deselected would go
// unnoticed until the pointer moved again.
const PaceCase paceCases[] = {
    {"the first motion over a lit screen goes at once, then motion is deselected",
     {},
     {"motion", "motion", "batch"},
     {"pointer 10,10", "deliver 10,10", "deselect motion", "arm 45"}},
    {"motions the server sent before it took the deselection in go nowhere",
     RUN_UNDER_WAY,
     {"motion", "motion", "batch"},
     {}},
    {"a pointer that moved during the pause is handed on and the pause goes on",
     RUN_UNDER_WAY,
     {"to 20,30", "due"},
     {"pointer 20,30", "deliver 20,30", "arm 45"}},
    {"a pointer that stopped during the pause: motion is selected before the last look",
     {"motion", "batch", "to 20,30", "due"},
     {"due"},
     {"pointer 20,30", "arm -1", "select motion", "pointer 20,30"}},
    {"a move between the look and the selection is handed on",
     RUN_UNDER_WAY,
     {"to 20,30 after a look", "due"},
     {"pointer 10,10", "arm -1", "select motion", "pointer 20,30", "deliver 20,30"}},
    {"over a dark screen the connection waits out the pause, motion stays selected",
     {"dark", "to 99,0"},
     {"motion", "batch"},
     {"pointer 99,0", "deliver 99,0", "hold 45"}},
    {"motion that lights a dark screen goes at once, then is deselected",
     {"dark"},
     {"motion", "batch"},
     {"pointer 10,10", "deliver 10,10", "deselect motion", "arm 45"}},
    {"the blank corner reached during the pause: motion is selected again",
     RUN_UNDER_WAY,
     {"to 99,0", "due"},
     {"pointer 99,0", "deliver 99,0", "arm -1", "select motion", "pointer 99,0"}},
    {"a screen blanked during the pause selects motion at the next batch",
     RUN_UNDER_WAY,
     {"dark", "batch"},
     {"arm -1", "select motion", "pointer 10,10"}},
    {"a move before the screen was blanked during the pause is handed on",
     RUN_UNDER_WAY,
     {"to 40,5", "dark", "batch"},
     {"arm -1", "select motion", "pointer 40,5", "deliver 40,5"}},
    {"a press during the pause goes after where the pointer got to",
     RUN_UNDER_WAY,
     {"to 50,50", "press"},
     {"pointer 50,50", "deliver 50,50"}},
    {"a press during the pause with the pointer where it was asks once", RUN_UNDER_WAY, {"press"}, {"pointer 10,10"}},
    {"a press after motion in the same batch takes the motion's position first",
     {},
     {"motion", "press", "batch"},
     {"pointer 10,10", "deliver 10,10"}},
    {"a press with no motion asks for nothing", {}, {"press", "batch"}, {}},
    {"a batch with no motion does nothing", {}, {"batch", "due"}, {}},
    {"a hook released while it takes the first position ends the run",
     {"release"},
     {"motion", "batch", "due"},
     {"pointer 10,10", "deliver 10,10"}},
    {"a hook released while it takes a pause's position ends the run",
     {"motion", "batch", "to 20,30", "release"},
     {"due", "due", "batch"},
     {"pointer 20,30", "deliver 20,30"}},
    {"a pointer on another screen at the pause's end: motion is selected again",
     {"motion", "batch", "elsewhere"},
     {"due"},
     {"pointer elsewhere", "arm -1", "select motion", "pointer elsewhere"}},
    {"a stopped listener touches nothing", {"motion", "batch", "stop"}, {"due", "motion", "batch", "press"}, {}},
};

// In a "to" step, %n gives the number of characters read. "to 20,30" is 8 long and fully read, so
// the pointer moves now; with " after a look" behind it the step is longer, and the place goes to
// afterLook. FAIL leaves only this function, so the steps after an unknown one still run.
void Take(const std::string& step, RecordingLine& line, MotionPace& pace)
{
    if (step == "motion")
        pace.Motion();
    else if (step == "press")
        pace.BeforePress();
    else if (step == "batch")
        pace.BatchEnd();
    else if (step == "due")
        pace.Due();
    else if (step == "stop")
        pace.Stop();
    else if (step == "dark")
        line.dark = true;
    else if (step == "elsewhere")
        line.pointer.reset();
    else if (step == "release")
        line.releaseOnDeliver = true;
    else if (int x = 0, y = 0, n = 0; std::sscanf(step.c_str(), "to %d,%d%n", &x, &y, &n) == 2)
        (step.size() > static_cast<size_t>(n) ? line.afterLook : line.pointer) = RootPoint{x, y};
    else
        FAIL() << "unknown step " << step;
}

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, AsksAndSelectsAsARunOfMotionNeeds)
{
    const PaceCase& c = GetParam();
    RecordingLine line;
    MotionPace pace(line);
    // The pace needs the line to be built, so the way back can only be filled in here, before any
    // step can deliver.
    line.pace = &pace;
    pace.Start();
    for (const std::string& step : c.setUp)
        Take(step, line, pace);
    // Drops what Start and the set-up journaled but keeps the pointer, the darkness and the pace's
    // own state.
    line.journal.clear();
    for (const std::string& step : c.steps)
        Take(step, line, pace);
    EXPECT_EQ(line.journal, c.journal);
}

INSTANTIATE_TEST_SUITE_P(MotionPace, Pace, ::testing::ValuesIn(paceCases),
                         [](const ::testing::TestParamInfo<PaceCase>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // so two rows must still differ once their other characters have
                             // become underscores.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A pointer kept moving costs one look and no selection a pause, however
// many motions the server sent before it took the deselection in.
TEST(MotionPace, AMovingPointerCostsOneLookAPause)
{
    RecordingLine line;
    MotionPace pace(line);
    pace.Start();
    pace.Motion();
    pace.BatchEnd();
    // The run's first delivery and its deselection are not part of the cost of a pause.
    line.journal.clear();
    for (int pause = 1; pause <= 100; ++pause) {
        pace.Motion();
        pace.BatchEnd();
        // A new place each time, 11 to 110, keeps Due from finding the pointer at rest, which
        // would select motion. At pause 89 x is 99, but y is 10, so this is not CORNER and the
        // screen stays lit.
        line.pointer = RootPoint{10 + pause, 10};
        pace.Due();
    }
    // Matches only at the start of an entry, so "select" does not count "deselect motion".
    const auto count = [&](const std::string& prefix) {
        return std::count_if(line.journal.begin(), line.journal.end(),
                             [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("pointer "), 100);
    EXPECT_EQ(count("deliver "), 100);
    EXPECT_EQ(count("select"), 0);
    EXPECT_EQ(count("deselect"), 0);
}

} // namespace
