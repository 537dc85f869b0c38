// SPDX-License-Identifier: MIT
// The saver's one connection to the compositor, against a compositor of the
// test's own: its users share one client that goes after the last of them,
// the outputs and the seat are told to a watcher that comes after them and
// as they change, and a compositor gone is seen.
#include <poll.h>

#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "private_runtime.h"
#include "scoped_variable.h"
#include "test_compositor.h"
#include "wayland_connection.h"

using ::testing::ElementsAre;

namespace {

constexpr int PATIENCE_MS = 10000; // only a fault waits this long
constexpr int TURN_MS = 20;

class WaylandConnectionTest : public ::testing::Test {
protected:
    ~WaylandConnectionTest() override
    {
        while (users_ > 0)
            Close();
    }

    const WaylandGlobals* Open()
    {
        std::string why;
        const WaylandGlobals* globals = OpenWayland(&why);
        EXPECT_NE(globals, nullptr) << why;
        users_ += globals ? 1 : 0;
        return globals;
    }

    void Close()
    {
        CloseWayland();
        --users_;
    }

    // Reads what comes until `done`; false when it never is.
    static bool ReadUntil(const std::function<bool()>& done)
    {
        for (int waited = 0; !done() && waited < PATIENCE_MS; waited += TURN_MS) {
            pollfd fd{WaylandFd(), POLLIN, 0};
            if (poll(&fd, 1, TURN_MS) > 0 && !ReadWayland())
                break;
        }
        return done();
    }

    // Reads until the connection is seen gone; false when it never is.
    static bool ReadUntilLost()
    {
        for (int waited = 0; waited < PATIENCE_MS; waited += TURN_MS) {
            pollfd fd{WaylandFd(), POLLIN, 0};
            if (poll(&fd, 1, TURN_MS) > 0 && !ReadWayland())
                return true;
        }
        return false;
    }

    bool ClientsBecome(int clients)
    {
        for (int waited = 0; compositor.Clients() != clients && waited < PATIENCE_MS; waited += TURN_MS)
            std::this_thread::sleep_for(std::chrono::milliseconds(TURN_MS));
        return compositor.Clients() == clients;
    }

    // A watcher that writes what it is told in the journal.
    WaylandWatcher Recording()
    {
        return {
            [this](uint32_t name, uint32_t) { journal.push_back("output " + std::to_string(name) + " added"); },
            [this](uint32_t name) { journal.push_back("output " + std::to_string(name) + " removed"); },
            [this](uint32_t capabilities) { journal.push_back("seat capabilities " + std::to_string(capabilities)); }};
    }

    PrivateRuntime runtime;
    ScopedVariable display{"WAYLAND_DISPLAY", "wayland-test"};
    TestCompositor compositor{"wayland-test"};
    std::vector<std::string> journal;

private:
    int users_ = 0;
};

TEST_F(WaylandConnectionTest, ItsUsersShareOneClientThatGoesAfterTheLast)
{
    const WaylandGlobals* idle = Open();
    const WaylandGlobals* surfaces = Open();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle, surfaces);
    EXPECT_NE(idle->seat, nullptr);
    EXPECT_EQ(compositor.Clients(), 1);
    Close();
    EXPECT_GE(WaylandFd(), 0) << "one user left: the other still has it";
    EXPECT_EQ(compositor.Clients(), 1);
    Close();
    EXPECT_EQ(WaylandFd(), -1);
    EXPECT_TRUE(ClientsBecome(0)) << "the last user gone, the connection stayed";
}

TEST_F(WaylandConnectionTest, AWatcherIsToldWhatIsThereThenWhatComesAndGoes)
{
    compositor.PlugOutput();
    compositor.PlugOutput();
    ASSERT_NE(Open(), nullptr);
    WatchWayland(Recording());
    // The seat's capabilities come after its binding, with the next read.
    ASSERT_TRUE(ReadUntil([this] { return journal.size() == 4; })) << ::testing::PrintToString(journal);
    compositor.PlugOutput();
    ASSERT_TRUE(ReadUntil([this] { return journal.size() == 5; }));
    compositor.UnplugOutput();
    ASSERT_TRUE(ReadUntil([this] { return journal.size() == 6; }));
    EXPECT_THAT(journal,
                ElementsAre("output 2 added", "output 3 added", "seat capabilities 0", "seat capabilities 1",
                            "output 4 added", "output 2 removed"));
    journal.clear();
    WatchWayland(Recording());
    EXPECT_THAT(journal, ElementsAre("output 3 added", "output 4 added", "seat capabilities 1"))
        << "a later watcher hears what was read before it came";
    WatchWayland({});
    compositor.PlugOutput();
    compositor.UnplugOutput();
    ASSERT_GE(wl_display_roundtrip(Open()->display), 0); // all the compositor said is dispatched
    EXPECT_EQ(journal.size(), 3U) << "an empty watcher heard something";
}

TEST_F(WaylandConnectionTest, ACompositorGoneIsSeenAndTheNextOpenIsAfresh)
{
    ASSERT_NE(Open(), nullptr);
    compositor.DropClients();
    EXPECT_TRUE(ReadUntilLost());
    std::string why;
    EXPECT_EQ(OpenWayland(&why), nullptr) << "joined a connection the compositor ended";
    EXPECT_EQ(why, "the Wayland display wayland-test closed the connection");
    Close();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(ClientsBecome(1));
}

TEST_F(WaylandConnectionTest, ADisplayNobodyServesIsNamed)
{
    ScopedVariable none{"WAYLAND_DISPLAY", "wayland-none"};
    std::string why;
    EXPECT_EQ(OpenWayland(&why), nullptr);
    EXPECT_EQ(why, "the Wayland display wayland-none cannot be reached");
    EXPECT_EQ(WaylandFd(), -1);
    EXPECT_FALSE(ReadWayland());
    EXPECT_FALSE(FlushWayland());
}

} // namespace
