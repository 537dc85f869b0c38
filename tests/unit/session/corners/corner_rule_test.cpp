// SPDX-License-Identifier: MIT
// The corners that count, on layouts of monitors: a corner with a monitor to
// its right, beyond it vertically or diagonally beyond it is a way across;
// every other right-hand corner of every monitor counts. One table, read by
// the rule and by both of its feeds: the X listener's, which reports a
// counted corner in the screen's own and any other pixel outside the screen's
// right-most column (session/monitor_corners.h), and the compositor's, which
// puts corner surfaces on the outputs' counted corners (output_surfaces.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "output_surfaces.h"
#include "session/corner_rule.h"
#include "session/monitor_corners.h"

namespace {

struct RuleCase {
    const char* name;
    std::vector<MonitorArea> monitors;
    std::vector<MonitorCorners> counted; // each monitor's, in order
};

class CornerRule : public ::testing::TestWithParam<RuleCase> {};

void ExpectCorners(const MonitorCorners& corners, const MonitorCorners& counted, const std::string& monitor)
{
    EXPECT_EQ(corners.topRight, counted.topRight) << monitor << " top-right";
    EXPECT_EQ(corners.bottomRight, counted.bottomRight) << monitor << " bottom-right";
}

TEST_P(CornerRule, CountsTheCornersThePointerRestsIn)
{
    const RuleCase& c = GetParam();
    ASSERT_EQ(c.monitors.size(), c.counted.size());
    for (size_t i = 0; i < c.monitors.size(); ++i)
        ExpectCorners(CornersThatCount(c.monitors, c.monitors[i]), c.counted[i], c.monitors[i].name);
}

// The screen is as large as the monitors reach.
RootPoint ScreenSize(const std::vector<MonitorArea>& monitors)
{
    RootPoint size;
    for (const MonitorArea& m : monitors) {
        size.x = std::max(size.x, m.x + m.width);
        size.y = std::max(size.y, m.y + m.height);
    }
    return size;
}

// Where the hook sees the pointer: a counted corner is the screen's.
MonitorCorners SeenByTheHook(const std::vector<MonitorArea>& monitors, const MonitorArea& m)
{
    const RootPoint screen = ScreenSize(monitors);
    const RootPoint top = HookPosition(monitors, screen.x, screen.y, {m.x + m.width - 1, m.y});
    const RootPoint bottom = HookPosition(monitors, screen.x, screen.y, {m.x + m.width - 1, m.y + m.height - 1});
    EXPECT_TRUE(top.x < screen.x - 1 || top.y == 0) << m.name << " top-right seen at " << top.x << "," << top.y;
    EXPECT_TRUE(bottom.x < screen.x - 1 || bottom.y == screen.y - 1)
        << m.name << " bottom-right seen at " << bottom.x << "," << bottom.y;
    return {top.x == screen.x - 1, bottom.x == screen.x - 1};
}

TEST_P(CornerRule, TheXListenerReportsTheCountedCornersAsTheScreens)
{
    const RuleCase& c = GetParam();
    for (size_t i = 0; i < c.monitors.size(); ++i)
        if (c.monitors[i].width > 0 && c.monitors[i].height > 0) // a pointer never lies on an empty one
            ExpectCorners(SeenByTheHook(c.monitors, c.monitors[i]), c.counted[i], c.monitors[i].name);
}

// The outputs as the compositor placed them; one more whose place is not
// yet known stands beside nothing and has no corners.
Panels Outputs(const std::vector<MonitorArea>& monitors)
{
    Panels panels;
    for (const MonitorArea& m : monitors) {
        auto& panel = *panels.emplace_back(std::make_unique<Panel>());
        panel.known = true;
        panel.x = m.x, panel.y = m.y, panel.width = m.width, panel.height = m.height;
    }
    auto& unknown = *panels.emplace_back(std::make_unique<Panel>());
    unknown.x = 1, unknown.y = 1, unknown.width = 4000, unknown.height = 4000;
    return panels;
}

TEST_P(CornerRule, TheCompositorsOutputsGetTheCountedCorners)
{
    const RuleCase& c = GetParam();
    const Panels panels = Outputs(c.monitors);
    for (size_t i = 0; i < c.monitors.size(); ++i)
        ExpectCorners(PanelCorners(*panels[i], panels), c.counted[i], c.monitors[i].name);
    ExpectCorners(PanelCorners(*panels.back(), panels), {false, false}, "the unknown output");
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
