// SPDX-License-Identifier: MIT
// The system port bus: with the default settings it is the emulated machine
// and no real port is ever touched; the machine's own ports are used only
// when [System] Ports is exactly "hardware". ioperm is replaced here by a
// recording stand-in, so these tests would see any attempt to reach a port.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "port_system.h"

namespace {

struct IopermCall {
    unsigned long from;
    unsigned long count;
    // Non-zero asks for access to the range, zero gives it up.
    int turnOn;
    // Lets a test compare the whole recorded list with one EXPECT_EQ.
    bool operator==(const IopermCall&) const = default;
};

// Shared by all tests in the program, so the fixture empties it and resets the result before each
// of its tests.
std::vector<IopermCall> iopermCalls;
int iopermResult = 0;

} // namespace

// Takes the place of the C library's ioperm for the whole test program.
extern "C" int ioperm(unsigned long from, unsigned long count, int turnOn) noexcept
{
    // Recorded before the result is returned, so a refused call shows up as well.
    iopermCalls.push_back({from, count, turnOn});
    return iopermResult;
}

namespace {

// Points the configuration folder at a fresh temporary one, so that a profile belonging to whoever
// runs the tests cannot change the outcome.
class SystemBusTest : public ::testing::Test {
protected:
    SystemBusTest()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array.
        char folder[] = "/tmp/orvane-ports-XXXXXX";
        config_ = mkdtemp(folder);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied into a string, because the setenv below may invalidate the pointer from getenv.
        if (old != nullptr)
            oldConfig_ = old;
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        iopermCalls.clear();
        iopermResult = 0;
    }
    // An unset variable is unset again rather than left empty, which is why the old value is
    // optional.
    ~SystemBusTest() override
    {
        if (oldConfig_)
            setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(config_);
    }

    // Call this before ReadPortSettings, which is what picks up the profile.
    void Profile(const std::string& systemSection)
    {
        std::filesystem::create_directories(config_ / "orvane");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the settings are read.
        std::ofstream(config_ / "orvane" / "profile.ini") << "[System]\n" << systemSection;
    }

private:
    std::filesystem::path config_;
    std::optional<std::string> oldConfig_;
};

// Entry 1 of the default palette, read through the forwarding calls.
std::vector<BYTE> BlueThroughForwarders()
{
    std::vector<BYTE> blue;
    // A refused request yields an empty vector, so callers must check the size before indexing.
    if (DosPortAccess(0, PORTS_REQUEST, 0x3C7, 0x3C9) != 0)
        return blue;
    PortOut(0x3C7, 1);
    for (int i = 0; i < 3; ++i)
        blue.push_back(PortIn(0x3C9));
    // The monochrome status port lies outside the requested range and reads 0xFF when no adapter
    // answers there.
    blue.push_back(PortIn(0x3BA));
    DosPortAccess(0, PORTS_RELEASE, 0x3C7, 0x3C9);
    return blue;
}

TEST_F(SystemBusTest, DefaultSettingsGiveAnEmulatedVgaThatDrivesTheScreen)
{
    PortSettings settings = ReadPortSettings();
    EXPECT_EQ(settings.ports, "emulated");
    EXPECT_EQ(settings.adapters, "vga");
    EXPECT_EQ(settings.display, "vga");
}

TEST_F(SystemBusTest, WithNoBusInstalledPortCallsReachTheEmulatedMachineAndNoRealPort)
{
    SetPortBus(nullptr);
    EXPECT_EQ(BlueThroughForwarders(), (std::vector<BYTE>{0, 0, 42, 0xFF}));
    EXPECT_TRUE(iopermCalls.empty());
}

TEST_F(SystemBusTest, InstalledBusTakesThePlaceOfTheSystemBusUntilRemoved)
{
    std::unique_ptr<EmulatedBus> mono = MakeEmulatedBus("mono", "mono", nullptr);
    // SetPortBus returns the bus it replaces, here none. The unique_ptr keeps ownership, so the
    // bus is removed again before it is destroyed.
    EXPECT_EQ(SetPortBus(mono.get()), nullptr);
    std::vector<BYTE> seen = BlueThroughForwarders();
    EXPECT_EQ(SetPortBus(nullptr), mono.get());
    // Stops the test here if the request was refused, since the indexing below would run past an
    // empty vector.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], 0xFF) << "no VGA on the installed bus";
    EXPECT_NE(seen[3], 0xFF) << "its monochrome adapter answers";
}

class NotHardwareTest : public SystemBusTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotHardwareTest, AnyOtherPortsSettingKeepsTheEmulatedMachine)
{
    Profile(std::string("Ports = ") + GetParam() + "\n");
    std::unique_ptr<PortBus> bus = MakeSystemBus(ReadPortSettings(), nullptr);
    ASSERT_EQ(bus->Access(0, PORTS_REQUEST, 0x3C7, 0x3C9), 0);
    bus->Out(0x3C7, 1);
    EXPECT_EQ(bus->In(0x3C9), 0);
    EXPECT_EQ(bus->In(0x3C9), 0);
    EXPECT_EQ(bus->In(0x3C9), 42);
    bus->Access(0, PORTS_RELEASE, 0x3C7, 0x3C9);
    EXPECT_TRUE(iopermCalls.empty());
}

// "HARDWARE" shows that case matters, and "hardwar" that a near match is not enough.
INSTANTIATE_TEST_SUITE_P(SystemBus, NotHardwareTest, ::testing::Values("emulated", "HARDWARE", "hardwar", "real", ""));

TEST_F(SystemBusTest, HardwareSettingAsksTheKernelForEachRangeAndGivesItBack)
{
    Profile("Ports = hardware\nAdapters = 8514\n");
    ASSERT_EQ(ReadPortSettings().ports, "hardware");
    std::unique_ptr<PortBus> bus = MakeSystemBus(ReadPortSettings(), nullptr);
    EXPECT_EQ(bus->Access(0, PORTS_REQUEST, 0x3C7, 0x3C9), 0);
    EXPECT_EQ(bus->Access(0, PORTS_RELEASE, 0x3C7, 0x3C9), 0);
    // Both ends of the range count: 0x3C7 to 0x3C9 is three ports, turned on by the request and
    // off by the release.
    EXPECT_EQ(iopermCalls, (std::vector<IopermCall>{{0x3C7, 3, 1}, {0x3C7, 3, 0}}));
}

TEST_F(SystemBusTest, HardwareRequestThatTheKernelRefusesIsRefused)
{
    Profile("Ports = hardware\n");
    std::unique_ptr<PortBus> bus = MakeSystemBus(ReadPortSettings(), nullptr);
    iopermResult = -1;
    EXPECT_NE(bus->Access(0, PORTS_REQUEST, 0x3B4, 0x3BB), 0);
    // Differs from the request above only in its first argument, which is 1 instead of 0. The list
    // below holds just the earlier call, for the eight ports 0x3B4 to 0x3BB.
    EXPECT_NE(bus->Access(1, PORTS_REQUEST, 0x3B4, 0x3BB), 0);
    EXPECT_EQ(iopermCalls, (std::vector<IopermCall>{{0x3B4, 8, 1}})) << "a malformed request never reaches the kernel";
}

} // namespace
