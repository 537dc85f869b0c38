// SPDX-License-Identifier: MIT
// The corners that count, on layouts of monitors: a corner with a monitor to
// its right, beyond it vertically or diagonally beyond it is a way across;
// every other right-hand corner of every monitor counts.
#include <gtest/gtest.h>

#include "session/corner_rule.h"

namespace {

struct RuleCase {
    const char* name;
    std::vector<MonitorArea> monitors;
    std::vector<MonitorCorners> counted; // each monitor's, in order
};

class CornerRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CornerRule, CountsTheCornersThePointerRestsIn)
{
    const RuleCase& c = GetParam();
    ASSERT_EQ(c.monitors.size(), c.counted.size());
    for (size_t i = 0; i < c.monitors.size(); ++i) {
        const MonitorCorners corners = CornersThatCount(c.monitors, c.monitors[i]);
        EXPECT_EQ(corners.topRight, c.counted[i].topRight) << c.monitors[i].name << " top-right";
        EXPECT_EQ(corners.bottomRight, c.counted[i].bottomRight) << c.monitors[i].name << " bottom-right";
    }
}

constexpr MonitorCorners BOTH{true, true};
constexpr MonitorCorners TOP{true, false};
constexpr MonitorCorners BOTTOM{false, true};
constexpr MonitorCorners NEITHER{false, false};

// clang-format off
const RuleCase ruleCases[] = {
    {"Single",            {{"A", 0, 0, 1024, 768}},                              {BOTH}},
    {"SideBySide",        {{"A", 0, 0, 1024, 768}, {"B", 1024, 0, 1024, 768}},   {NEITHER, BOTH}},
    {"LeftOfAnother",     {{"B", 1024, 0, 1024, 768}, {"A", 0, 0, 1024, 768}},   {BOTH, NEITHER}},
    {"Stacked",           {{"A", 0, 0, 1024, 768}, {"B", 0, 768, 1024, 768}},    {TOP, BOTTOM}},
    {"DiagonalUpRight",   {{"A", 0, 768, 1024, 768}, {"B", 1024, 0, 1024, 768}}, {BOTTOM, BOTH}},
    {"DiagonalDownRight", {{"A", 0, 0, 1024, 768}, {"B", 1024, 768, 1024, 768}}, {TOP, BOTH}},
    {"ShorterTopsAligned",    {{"A", 0, 0, 1024, 768}, {"B", 1024, 0, 800, 600}},   {BOTTOM, BOTH}},
    {"ShorterBottomsAligned", {{"A", 0, 0, 1024, 768}, {"B", 1024, 168, 800, 600}}, {TOP, BOTH}},
    {"ShorterInTheMiddle",    {{"A", 0, 0, 1024, 768}, {"B", 1024, 84, 800, 600}},  {BOTH, BOTH}},
    {"TallerOnTheRight",      {{"A", 0, 84, 800, 600}, {"B", 800, 0, 1024, 768}},   {NEITHER, BOTH}},
    // The right one's top row beside the left one's bottom row.
    {"OneRowBeside",      {{"A", 0, 0, 1024, 768}, {"B", 1024, 767, 1024, 768}}, {TOP, BOTH}},
    {"GapBetween",        {{"A", 0, 0, 1024, 768}, {"B", 1100, 0, 1024, 768}},   {BOTH, BOTH}},
    {"Mirrored",          {{"A", 0, 0, 1024, 768}, {"B", 0, 0, 800, 600}},       {BOTH, NEITHER}},
    {"ThreeInARow",       {{"A", 0, 0, 800, 600}, {"B", 800, 0, 800, 600}, {"C", 1600, 0, 800, 600}},
                          {NEITHER, NEITHER, BOTH}},
    {"Empty",             {{"A", 0, 0, 0, 768}, {"B", 1024, 0, 1024, 0}},        {NEITHER, NEITHER}},
    {"EmptyBesideOne",    {{"A", 0, 0, 1024, 768}, {"B", 1024, 0, 0, 768}},      {BOTH, NEITHER}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Layouts, CornerRule, ::testing::ValuesIn(ruleCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
