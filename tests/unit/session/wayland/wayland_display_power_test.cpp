// SPDX-License-Identifier: MIT
// The monitors' power in a session whose compositor gives the saver no
// output power control (an X session, or a Wayland one without it): every
// call is the X server's, against a recording DisplayPower.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recording_display_power.h"
#include "wayland_display_power.h"

using ::testing::ElementsAre;

TEST(WaylandOutputsPower, WithoutTheCompositorsControlTheXServersPowerServes)
{
    auto x = std::make_unique<RecordingDisplayPower>();
    RecordingDisplayPower& recorded = *x;
    std::unique_ptr<DisplayPower> power = WaylandOutputsPower(std::move(x));
    power->HoldServerSaver(true);
    EXPECT_TRUE(power->CanPowerOff());
    power->SetPower(false);
    power->SetPower(true);
    recorded.canPowerOff = false; // xset -dpms
    EXPECT_FALSE(power->CanPowerOff());
    power->HoldServerSaver(false);
    EXPECT_THAT(recorded.journal,
                ElementsAre("hold server saver", "can power off?", "power off", "power on", "can power off?",
                            "release server saver"));
}
