// SPDX-License-Identifier: MIT
// The delays on battery against a recording countdown: which delay and
// power-off each power source puts in force for each setting, a delay the
// program sets meanwhile, and nothing at all without either setting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battery_rule.h"
#include "recording_session_bus.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

struct BatteryFixture {
    explicit BatteryFixture(BatterySettings settings)
        : rule(saver, [this](int seconds) { journal.Add("power-off " + std::to_string(seconds)); }, settings)
    {
        saver.state.reload = saver.state.countdown = 300; // as the program set it
    }
    std::vector<std::string> Take() { return std::exchange(journal.entries, {}); }

    ServiceJournal journal;
    RecordingSaverControl saver{journal};
    BatteryRule rule;
};

// The power source goes mains, battery, mains; what each step puts in force.
TEST(BatteryRule, EachSettingPutsItsDelaysInForceOnBatteryAndTheMainsOnesBack)
{
    struct Case {
        const char* name;
        BatterySettings settings;
        std::vector<std::string> toBattery, toMains;
    };
    const Case cases[] = {
        {"both", {60, 120}, {"delay 60", "power-off 120"}, {"delay 300", "power-off -1"}},
        {"delay only", {60, -1}, {"delay 60"}, {"delay 300"}},
        {"power-off only", {-1, 120}, {"power-off 120"}, {"power-off -1"}},
        {"never off on battery", {-1, 0}, {"power-off 0"}, {"power-off -1"}},
        {"a delay of 0 is as on mains", {0, -1}, {}, {}},
        {"the same delay changes nothing", {300, -1}, {}, {}},
    };
    for (const Case& c : cases) {
        BatteryFixture f(c.settings);
        f.rule.Look();
        f.rule.OnBattery(false);
        EXPECT_THAT(f.Take(), IsEmpty()) << c.name << ": on mains from the start";
        f.rule.OnBattery(true);
        EXPECT_THAT(f.Take(), ElementsAreArray(c.toBattery)) << c.name;
        f.rule.OnBattery(true);
        f.rule.Look();
        EXPECT_THAT(f.Take(), IsEmpty()) << c.name << ": told again, nothing new";
        f.rule.OnBattery(false);
        EXPECT_THAT(f.Take(), ElementsAreArray(c.toMains)) << c.name;
    }
}

TEST(BatteryRule, WithoutEitherSettingItIsNotFollowedAndChangesNothing)
{
    BatteryFixture f({});
    EXPECT_FALSE(f.rule.Active());
    f.rule.OnBattery(true);
    EXPECT_THAT(f.Take(), IsEmpty());
    EXPECT_TRUE(BatteryFixture({60, -1}).rule.Active());
    EXPECT_TRUE(BatteryFixture({-1, 0}).rule.Active());
}

// UPower gone (or never there) is taken as mains.
TEST(BatteryRule, UPowerThatStopsSayingPutsTheMainsDelaysBack)
{
    BatteryFixture f({60, 120});
    f.rule.OnBattery(true);
    f.Take();
    f.rule.OnBattery(std::nullopt);
    EXPECT_THAT(f.Take(), ElementsAreArray({"delay 300", "power-off -1"}));
    EXPECT_EQ(f.rule.Describe(), "unknown, as on mains: delay 300 s");
}

// The settings dialog sets a new delay while on battery: it becomes the
// mains' one, and the battery's goes back in force over it.
TEST(BatteryRule, ADelayTheProgramSetsOnBatteryIsTheMainsOneFromThenOn)
{
    BatteryFixture f({60, -1});
    f.rule.OnBattery(true);
    EXPECT_TRUE(f.rule.Overriding());
    f.saver.state.reload = f.saver.state.countdown = 900; // ADJUSTSAVER from the dialog
    f.rule.Look();
    f.rule.OnBattery(false);
    EXPECT_THAT(f.Take(), ElementsAreArray({"delay 60", "delay 60", "delay 900"}));
    EXPECT_FALSE(f.rule.Overriding());
}

TEST(BatteryRule, TheDescriptionSaysTheSourceAndWhatIsInForce)
{
    BatteryFixture f({60, 120});
    f.rule.OnBattery(true);
    EXPECT_EQ(f.rule.Describe(), "battery: delay 60 s, monitors off after 120 s dark");
    f.rule.OnBattery(false);
    EXPECT_EQ(f.rule.Describe(), "mains: delay 300 s");
    BatteryFixture never({-1, 0});
    never.rule.OnBattery(true);
    EXPECT_EQ(never.rule.Describe(), "battery: delay 300 s, monitors never off");
}

} // namespace
