// SPDX-License-Identifier: MIT
// The foreground screen group DosGetInfoSeg gives: the desktop's while the X
// server's virtual terminal is the active one, or when either is unknown.
#include <gtest/gtest.h>

#include "platform/foreground_group.h"

namespace {

struct GroupCase {
    long serverVt, activeVt;
    BYTE group;
};

class ForegroundGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ForegroundGroups, AreTheDesktopWhileItsTerminalIsActiveOrItHasNone)
{
    EXPECT_EQ(ForegroundGroup(GetParam().serverVt, GetParam().activeVt), GetParam().group);
}

// server VT  active VT  group
const GroupCase groupCases[] = {
    {7, 7, DESKTOP_GROUP}, {7, 2, FOREGROUND_ELSEWHERE}, {2, 7, FOREGROUND_ELSEWHERE},
    {0, 3, DESKTOP_GROUP}, {7, 0, DESKTOP_GROUP},
};
INSTANTIATE_TEST_SUITE_P(Rows, ForegroundGroups, ::testing::ValuesIn(groupCases));

} // namespace
