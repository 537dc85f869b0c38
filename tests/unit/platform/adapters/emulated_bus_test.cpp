// SPDX-License-Identifier: MIT
// The emulated port bus: which adapters the settings put on it and which one
// drives the screen, ports that nothing answers, well-formed requests, and the
// screen reports that follow a release, also when two threads blank at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "emulated_bus.h"

namespace {

// A bus together with the list of screen reports it has sent, true for dark. The callback holds a
// pointer to this object, so a Machine must stay where it was built for as long as its bus is in
// use.
class Machine {
public:
    Machine(const char* adapters, const char* display)
        : bus(MakeEmulatedBus(adapters, display, [this](bool dark) { reports.push_back(dark); }))
    {
    }

    // Darkens one adapter the way the saver does, inside a granted range.
    void Darken(const std::string& adapter)
    {
        // One range that covers all the ports used below. The matching release at the end matters
        // most, because that is when the bus reports a change of the screen.
        bus->Access(0, PORTS_REQUEST, 0x2EB, 0x3DA);
        if (adapter == "vga") {
            // Reading 0x3DA resets the VGA attribute controller, so the next write to 0x3C0 is
            // taken as an index. Without the read it could be taken as data. An index with bit
            // 0x20 clear turns the display off.
            bus->In(0x3DA);
            bus->Out(0x3C0, 0x00);
        } else if (adapter == "8514") {
            bus->Out(0x2EC, 0);
            // Blackens the whole palette: 256 entries of three colour components make 768 writes,
            // starting from entry 0.
            for (int i = 0; i < 768; ++i)
                bus->Out(0x2ED, 0);
        } else {
            // Register 6 of the mono controller holds the number of displayed rows, so 0 shows
            // nothing.
            bus->Out(0x3B4, 6);
            bus->Out(0x3B5, 0);
        }
        bus->Access(0, PORTS_RELEASE, 0x2EB, 0x3DA);
    }

    // The adapters that answer their ports, in the order vga, 8514, mono.
    std::string Present()
    {
        std::string present;
        // A port that nothing answers reads 0xFF, so any other value means the adapter is there.
        if (bus->In(0x3C8) != 0xFF)
            present += "vga ";
        if (bus->In(0x2EC) != 0xFF)
            present += "8514 ";
        if (bus->In(0x3BA) != 0xFF) {
            bus->Out(0x3B4, 6);
            // Tells the two mono modes apart by the displayed rows: 25 means text. The write
            // before it selects register 6 for this read.
            present += bus->In(0x3B5) == 25 ? "mono " : "mono-graphics ";
        }
        return present;
    }

    std::unique_ptr<EmulatedBus> bus;
    std::vector<bool> reports;
};

struct MachineCase {
    const char* adapters;
    const char* display;
    const char* present;
    // Empty when darkening any one of the three leaves the screen unreported.
    const char* screen; // the adapter whose darkening darkens the screen, or ""
};

class MachineTest : public ::testing::TestWithParam<MachineCase> {};

TEST_P(MachineTest, SettingsChooseTheAdaptersAndTheOneThatDrivesTheScreen)
{
    EXPECT_EQ(Machine(GetParam().adapters, GetParam().display).Present(), GetParam().present);
    std::string screen;
    // Each adapter gets a fresh machine, so one that was darkened earlier cannot affect the next.
    // An adapter that is not on the bus just has its writes ignored.
    for (const char* adapter : {"vga", "8514", "mono"}) {
        Machine machine(GetParam().adapters, GetParam().display);
        machine.Darken(adapter);
        // Exactly one dark report is required; a second report would mean that the screen changed
        // back.
        if (machine.reports == std::vector<bool>{true})
            screen = adapter;
    }
    EXPECT_EQ(screen, GetParam().screen);
}

// Names are separated by commas or spaces and their case does not matter. The display setting adds
// its own adapter if the list lacks it, so "vga" with display "mono" gives both. Of two mono kinds
// the first listed counts, unknown names such as "cga" are skipped, and a display that is "none",
// unknown or empty leaves no adapter driving the screen.
INSTANTIATE_TEST_SUITE_P(
    EmulatedBus, MachineTest,
    ::testing::Values(MachineCase{"vga", "vga", "vga ", "vga"},
                      MachineCase{"VGA,8514  mono", "8514", "vga 8514 mono ", "8514"},
                      MachineCase{"mono-graphics", "mono", "mono-graphics ", "mono"},
                      MachineCase{"vga", "mono", "vga mono ", "mono"},
                      MachineCase{"mono, mono-graphics", "vga", "vga mono ", "vga"},
                      MachineCase{"8514", "none", "8514 ", ""},
                      MachineCase{"cga, vga", "ega", "vga ", ""},
                      MachineCase{"", "vga", "vga ", "vga"},
                      MachineCase{"vga", "", "vga ", ""}));

TEST(EmulatedBus, PortsThatNothingAnswersReadAllOnesAndIgnoreWrites)
{
    Machine machine("vga", "vga");
    // With only a VGA present, the 8514 and mono ports are as silent as those at both ends of the
    // port range.
    for (USHORT port : {0x0000, 0x02EC, 0x02ED, 0x03B5, 0x03BA, 0x03D4, 0xFFFF}) {
        machine.bus->Out(port, 0x12);
        EXPECT_EQ(machine.bus->In(port), 0xFF) << std::hex << port;
    }
    EXPECT_TRUE(machine.reports.empty());
}

struct RequestCase {
    USHORT reserved;
    USHORT release;
    USHORT first;
    USHORT last;
    bool granted;
};

class RequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTest, GrantsEveryWellFormedRequest)
{
    Machine machine("vga", "vga");
    const RequestCase& c = GetParam();
    // Access returns 0 when it grants the request.
    EXPECT_EQ(machine.bus->Access(c.reserved, c.release, c.first, c.last) == 0, c.granted);
}

// A request is well formed if the reserved word is 0, the release word is 0 or 1 and the first
// port is not above the last. A single port and the whole range from 0 to 0xFFFF both qualify.
INSTANTIATE_TEST_SUITE_P(EmulatedBus, RequestTest,
                         ::testing::Values(RequestCase{0, 0, 0x3C7, 0x3C9, true}, RequestCase{0, 1, 0x3C7, 0x3C9, true},
                                           RequestCase{0, 0, 0x3BA, 0x3BA, true}, RequestCase{0, 0, 0, 0xFFFF, true},
                                           RequestCase{1, 0, 0x3C7, 0x3C9, false},
                                           RequestCase{0, 2, 0x3C7, 0x3C9, false},
                                           RequestCase{0, 0, 0x3C9, 0x3C7, false}));

TEST(EmulatedBus, ScreenIsReportedAtEachReleaseThatChangesIt)
{
    Machine machine("vga", "vga");
    machine.bus->Access(0, PORTS_REQUEST, 0x3BA, 0x3DA);
    machine.bus->In(0x3DA);
    machine.bus->Out(0x3C0, 0x00);
    EXPECT_TRUE(machine.reports.empty()) << "nothing before the burst ends";
    machine.bus->Access(0, PORTS_RELEASE, 0x3BA, 0x3DA);
    // The screen is already reported dark, so a second release with no change between them adds
    // nothing.
    machine.bus->Access(0, PORTS_RELEASE, 0x3BA, 0x3DA);
    machine.bus->Access(1, PORTS_RELEASE, 0x3BA, 0x3DA); // malformed: no report either
    EXPECT_EQ(machine.reports, std::vector<bool>{true});

    // The screen is lit again before the next request. Neither the write nor the request reports
    // it; the release does.
    machine.bus->In(0x3DA);
    machine.bus->Out(0x3C0, 0x20);
    machine.bus->Access(0, PORTS_REQUEST, 0x3BA, 0x3DA);
    EXPECT_EQ(machine.reports, std::vector<bool>{true});
    machine.bus->Access(0, PORTS_RELEASE, 0x3BA, 0x3DA);
    EXPECT_EQ(machine.reports, (std::vector<bool>{true, false}));
}

TEST(EmulatedBus, TwoThreadsSwitchingTheScreenGetAlternatingReportsThatEndInTheFinalState)
{
    Machine machine("vga", "vga");
    auto switcher = [&machine](BYTE attribute) {
        // The threads share one attribute controller, so their reads and writes can interleave and
        // either thread may have the last word. The test therefore asks the bus for the final
        // state instead of assuming it.
        for (int i = 0; i < 2000; ++i) {
            machine.bus->Access(0, PORTS_REQUEST, 0x3BA, 0x3DA);
            machine.bus->In(0x3DA);
            machine.bus->Out(0x3C0, attribute);
            machine.bus->Access(0, PORTS_RELEASE, 0x3BA, 0x3DA);
        }
    };
    std::thread off(switcher, BYTE(0x00));
    std::thread on(switcher, BYTE(0x20));
    off.join();
    on.join();

    // The screen starts lit and only changes are reported, so the first report must be dark and
    // each later one the opposite of the one before. Two equal reports in a row would mean that a
    // change was reported twice or out of order.
    for (size_t i = 0; i < machine.reports.size(); ++i)
        ASSERT_EQ(machine.reports[i], i % 2 == 0) << "report " << i;
    machine.bus->In(0x3DA);
    bool dark = (machine.bus->In(0x3C0) & 0x20) == 0;
    // With no report at all the screen must still be lit, which is why an empty list counts as not
    // dark.
    EXPECT_EQ(!machine.reports.empty() && machine.reports.back(), dark);
}

} // namespace
