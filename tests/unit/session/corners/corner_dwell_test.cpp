// SPDX-License-Identifier: MIT
// The dwell in the blank corner: each scenario feeds pointer reports (in the
// corner or out) and timer expiries, and the journal holds what reached the
// hook and how the timer was set, in order. With no dwell every report goes
// through as it came.
#include <gtest/gtest.h>

#include "session/corner_dwell.h"

#include <string>
#include <vector>

namespace {

// "in N" / "out N": report N in the blank corner or outside it; "rest": the
// timer runs out.
struct DwellCase {
    const char* name;
    int dwellMs;
    std::vector<std::string> steps;
    std::vector<std::string> journal;
};

class Dwell : public ::testing::TestWithParam<DwellCase> {};

TEST_P(Dwell, HoldsTheBlankCornerBackUntilRested)
{
    const DwellCase& c = GetParam();
    std::vector<std::string> journal;
    CornerDwell dwell(c.dwellMs, [&](int ms) { journal.push_back("timer " + std::to_string(ms)); });
    for (const std::string& step : c.steps) {
        if (step == "rest") {
            dwell.Rested();
            continue;
        }
        const bool in = step.starts_with("in");
        const std::string report = step.substr(step.find(' ') + 1);
        dwell.Pointer(in, [&journal, report] { journal.push_back("hook " + report); });
    }
    EXPECT_EQ(journal, c.journal);
}

// clang-format off
const DwellCase dwellCases[] = {
    {"NoDwellPassesEverything", 0,
     {"out 1", "in 2", "in 3", "out 4"},
     {"hook 1", "hook 2", "hook 3", "hook 4"}},
    {"RestedBlanksOnce", 500,
     {"out 1", "in 2", "rest", "in 3", "rest"},
     {"hook 1", "timer 500", "hook 2"}},
    {"PassedThroughNeverBlanks", 500,
     {"in 1", "out 2", "rest"},
     {"timer 500", "timer -1", "hook 2"}},
    {"MovesInsideTheCornerKeepTheFirstTimerAndGiveTheLatest", 500,
     {"in 1", "in 2", "in 3", "rest"},
     {"timer 500", "hook 3"}},
    {"ReArmsOnlyAfterLeaving", 500,
     {"in 1", "rest", "in 2", "out 3", "in 4", "rest"},
     {"timer 500", "hook 1", "hook 3", "timer 500", "hook 4"}},
    {"ALateTimerAfterLeavingDoesNothing", 500,
     {"in 1", "out 2", "rest", "rest"},
     {"timer 500", "timer -1", "hook 2"}},
    {"NegativeDwellCountsAsNone", -5,
     {"in 1", "in 2"},
     {"hook 1", "hook 2"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Scenarios, Dwell, ::testing::ValuesIn(dwellCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CornerCase {
    LONG x, y;
    bool in;
};

// The hook's corner on 1024x768: x 1023, y 765..767 (bottom-left origin).
TEST(BlankCorner, IsTheRightColumnsTopThreePixels)
{
    const CornerCase cases[] = {{1023, 767, true},  {1023, 765, true}, {1023, 764, false},
                                {1022, 767, false}, {1023, 0, false},  {0, 767, false}};
    for (const CornerCase& c : cases)
        EXPECT_EQ(InBlankCorner(c.x, c.y, 1024, 768), c.in) << c.x << "," << c.y;
}

} // namespace
