// SPDX-License-Identifier: MIT
// Where the hook sees the pointer on layouts of several monitors: the
// reachable corners of every monitor are moved to the screen's, a corner the
// pointer passes through to another monitor is not, and with one monitor
// covering the screen nothing moves.
#include <gtest/gtest.h>

#include "session/monitor_corners.h"

namespace {

struct Layout {
    std::vector<MonitorArea> monitors;
    int width;
    int height;
};

const Layout single{{{"DUMMY0", 0, 0, 1024, 768}}, 1024, 768};
// 1024x768 and 800x600 to its right, tops aligned, then bottoms aligned.
const Layout topsAligned{{{"DUMMY0", 0, 0, 1024, 768}, {"DUMMY1", 1024, 0, 800, 600}}, 1824, 768};
const Layout bottomsAligned{{{"DUMMY0", 0, 0, 1024, 768}, {"DUMMY1", 1024, 168, 800, 600}}, 1824, 768};
const Layout stacked{{{"DUMMY0", 0, 0, 1024, 768}, {"DUMMY1", 0, 768, 1024, 768}}, 1024, 1536};
// A screen larger than its one monitor (xrandr --fb).
const Layout largerScreen{{{"DUMMY0", 0, 0, 1024, 768}}, 1280, 1024};
// Two monitors showing the same top-left part of the screen.
const Layout mirrored{{{"DUMMY0", 0, 0, 1024, 768}, {"DUMMY1", 0, 0, 800, 600}}, 1024, 768};
const Layout none{{}, 1024, 768};
// The right monitor up-right of the left one, touching it at a corner.
const Layout diagonal{{{"DUMMY0", 0, 768, 1024, 768}, {"DUMMY1", 1024, 0, 1024, 768}}, 2048, 1536};

struct CornerCase {
    const char* name;
    const Layout* layout;
    RootPoint pointer;
    RootPoint seen;
};

class Corners : public ::testing::TestWithParam<CornerCase> {};

TEST_P(Corners, AreSeenWhereTheHookLooks)
{
    const CornerCase& c = GetParam();
    const RootPoint seen = HookPosition(c.layout->monitors, c.layout->width, c.layout->height, c.pointer);
    EXPECT_EQ(seen.x, c.seen.x);
    EXPECT_EQ(seen.y, c.seen.y);
}

// clang-format off
const CornerCase cornerCases[] = {
    {"SingleTopRight",           &single,         {1023, 0},   {1023, 0}},
    {"SingleBottomRight",        &single,         {1023, 767}, {1023, 767}},
    {"SingleRightEdge",          &single,         {1023, 400}, {1023, 400}},
    {"SingleInside",             &single,         {500, 300},  {500, 300}},
    {"NoMonitorsKnown",          &none,           {1023, 0},   {1023, 0}},
    {"RightMonitorTopRight",     &topsAligned,    {1823, 0},   {1823, 0}},
    {"RightMonitorBottomRight",  &topsAligned,    {1823, 599}, {1823, 767}},
    {"RightMonitorAboveBottom",  &topsAligned,    {1823, 598}, {1823, 766}},
    {"TallerMonitorBottomRight", &topsAligned,    {1023, 767}, {1823, 767}},
    {"CornerBetweenThemTop",     &topsAligned,    {1023, 0},   {1023, 0}},
    {"RightMonitorTopRightLow",  &bottomsAligned, {1823, 168}, {1823, 0}},
    {"RightMonitorBelowTop",     &bottomsAligned, {1823, 170}, {1823, 2}},
    {"RightMonitorBottomLow",    &bottomsAligned, {1823, 767}, {1823, 767}},
    {"TallerMonitorTopRight",    &bottomsAligned, {1023, 0},   {1823, 0}},
    {"CornerBetweenThemBottom",  &bottomsAligned, {1023, 767}, {1023, 767}},
    {"UpperMonitorBottomRight",  &stacked,        {1023, 767}, {1022, 767}},
    {"LowerMonitorTopRight",     &stacked,        {1023, 768}, {1022, 768}},
    {"StackTopRight",            &stacked,        {1023, 0},   {1023, 0}},
    {"StackBottomRight",         &stacked,        {1023, 1535}, {1023, 1535}},
    {"LargerScreenTopRight",     &largerScreen,   {1023, 0},   {1279, 0}},
    {"LargerScreenBottomRight",  &largerScreen,   {1023, 767}, {1279, 1023}},
    {"MirrorInnerCorner",        &mirrored,       {799, 0},    {799, 0}},
    {"MirrorOuterCorner",        &mirrored,       {1023, 767}, {1023, 767}},
    {"DiagonalLowerTopRight",    &diagonal,       {1023, 768}, {1023, 768}},
    {"DiagonalLowerBottomRight", &diagonal,       {1023, 1535}, {2047, 1535}},
    {"DiagonalUpperTopRight",    &diagonal,       {2047, 0},   {2047, 0}},
    {"DiagonalUpperBottomRight", &diagonal,       {2047, 767}, {2047, 1535}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Layouts, Corners, ::testing::ValuesIn(cornerCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
