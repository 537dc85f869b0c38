// SPDX-License-Identifier: MIT
// The one way every client here reaches a bus: where the bus is found (and
// that none is ever started), a call's answer coming back through its
// callback, and a call still waited for when the connection closes, whose
// answer never runs. The calls are made on a private dbus-daemon.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "session/bus_connection.h"

namespace {

// Sets (or, for nullptr, unsets) a variable for the test's length.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name)
    {
        if (const char* before = std::getenv(name))
            before_ = before;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Variable() { before_ ? setenv(name_, before_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> before_;
};

class BusAddressTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/bus_address_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    void MakeSocket(const std::string& path)
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
    }

    std::string dir_;
};

TEST_F(BusAddressTest, SessionBusFromTheVariableElseTheRuntimeSocket)
{
    const std::string socketDir = dir_ + "/with", fileDir = dir_ + "/file", emptyDir = dir_ + "/empty";
    for (const std::string& d : {socketDir, fileDir, emptyDir})
        std::filesystem::create_directory(d);
    MakeSocket(socketDir + "/bus");
    std::fclose(std::fopen((fileDir + "/bus").c_str(), "w"));
    struct Case {
        const char* variable;
        const char* runtime;
        std::string address;
    };
    const Case cases[] = {
        {"unix:path=/elsewhere", socketDir.c_str(), "unix:path=/elsewhere"},
        {"", socketDir.c_str(), "unix:path=" + socketDir + "/bus"}, // empty counts as unset
        {nullptr, socketDir.c_str(), "unix:path=" + socketDir + "/bus"},
        {nullptr, fileDir.c_str(), ""}, // a file named bus is no bus
        {nullptr, emptyDir.c_str(), ""},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        const Variable address("DBUS_SESSION_BUS_ADDRESS", c.variable);
        const Variable runtime("XDG_RUNTIME_DIR", c.runtime);
        EXPECT_EQ(BusAddress(BusKind::Session), c.address)
            << (c.variable ? c.variable : "(unset)") << " / " << (c.runtime ? c.runtime : "(unset)");
    }
}

TEST_F(BusAddressTest, SystemBusFromItsOwnVariable)
{
    const Variable system("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/the/system");
    const Variable session("DBUS_SESSION_BUS_ADDRESS", "unix:path=/the/session");
    EXPECT_EQ(BusAddress(BusKind::System), "unix:path=/the/system");
    EXPECT_EQ(BusAddress(BusKind::Session), "unix:path=/the/session");
}

// No bus: nothing opened, nothing started (libdbus alone would autolaunch).
TEST_F(BusAddressTest, NoBusOpensNothing)
{
    const Variable address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    const Variable runtime("XDG_RUNTIME_DIR", dir_.c_str());
    const Variable display("DISPLAY", ":0");
    EXPECT_EQ(OpenBus(BusKind::Session), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/bus"));
}

// A private dbus-daemon for the test's calls.
class BusCallTest : public testing::Test {
protected:
    void SetUp() override
    {
        FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        ASSERT_NE(daemon, nullptr);
        char address[512] = {}, pid[32] = {};
        const bool read = std::fgets(address, sizeof address, daemon) && std::fgets(pid, sizeof pid, daemon);
        pclose(daemon);
        if (!read)
            GTEST_SKIP() << "no dbus-daemon to run";
        address[std::strcspn(address, "\n")] = '\0';
        daemon_ = std::atoi(pid);
        address_.emplace("DBUS_SESSION_BUS_ADDRESS", address);
        connection_ = OpenBus(BusKind::Session);
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        CloseBus(connection_);
        if (daemon_ > 0)
            kill(daemon_, SIGTERM);
    }

    // Reads and dispatches until `done` or the bus goes.
    void DispatchUntil(const bool& done)
    {
        while (!done && dbus_connection_read_write_dispatch(connection_, 5000)) {}
    }

    pid_t daemon_ = 0;
    std::optional<Variable> address_;
    DBusConnection* connection_ = nullptr;
};

TEST_F(BusCallTest, AnswersComeBackThroughTheirCallbacks)
{
    bool greeted = false, answered = false;
    std::string owner;
    ASSERT_TRUE(CallSoon(connection_, BusDaemonCall("Hello"), 5000,
                         [&](DBusMessage* reply) { greeted = TakeUniqueName(connection_, reply); }));
    DispatchUntil(greeted);
    ASSERT_TRUE(greeted);
    const char* self = dbus_bus_get_unique_name(connection_);
    ASSERT_NE(self, nullptr);

    DBusMessage* call = BusDaemonCall("GetNameOwner");
    dbus_message_append_args(call, DBUS_TYPE_STRING, &self, DBUS_TYPE_INVALID);
    ASSERT_TRUE(CallSoon(connection_, call, 5000, [&](DBusMessage* reply) {
        const char* text = nullptr;
        if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID))
            owner = text;
        answered = true;
    }));
    DispatchUntil(answered);
    EXPECT_EQ(owner, self);
}

// An error is an answer too: the bus daemon's for a name nobody owns.
TEST_F(BusCallTest, AnErrorIsAnswered)
{
    ASSERT_TRUE(RegisterNow(connection_));
    std::string error;
    bool answered = false;
    ASSERT_TRUE(
        CallSoon(connection_, dbus_message_new_method_call("org.example.Nobody", "/", "org.example.Nobody", "Hi"), 5000,
                 [&](DBusMessage* reply) {
                     error = reply && dbus_message_get_error_name(reply) ? dbus_message_get_error_name(reply) : "";
                     answered = true;
                 }));
    DispatchUntil(answered);
    EXPECT_EQ(error, DBUS_ERROR_SERVICE_UNKNOWN);
}

// A call to a peer that never answers: closing drops it, its answer never
// runs, and what it captured is let go.
TEST_F(BusCallTest, CloseDropsACallStillWaitedFor)
{
    DBusConnection* silent = OpenBus(BusKind::Session);
    ASSERT_NE(silent, nullptr);
    ASSERT_TRUE(RegisterNow(silent));
    ASSERT_TRUE(RegisterNow(connection_));
    const char* name = dbus_bus_get_unique_name(silent);
    auto kept = std::make_shared<int>(0);
    bool answered = false;
    ASSERT_TRUE(CallSoon(connection_, dbus_message_new_method_call(name, "/", "org.example.Silent", "Wait"),
                         DBUS_TIMEOUT_INFINITE, [&answered, kept](DBusMessage*) { answered = true; }));
    dbus_connection_read_write_dispatch(connection_, 200);
    EXPECT_EQ(kept.use_count(), 2);
    CloseBus(connection_);
    connection_ = nullptr;
    EXPECT_FALSE(answered);
    EXPECT_EQ(kept.use_count(), 1);
    CloseBus(silent);
}

// The questions about a name go out unwaited; their answers come in with
// the rest, under the serial each returned: the name is ours, and the bus
// daemon names our process as its owner's.
TEST_F(BusCallTest, QuestionsAboutANameAreAnsweredUnderTheirSerials)
{
    ASSERT_TRUE(RegisterNow(connection_));
    const dbus_uint32_t asked = AskForName(connection_, "org.example.Asked", DBUS_NAME_FLAG_DO_NOT_QUEUE);
    const dbus_uint32_t who = AskAboutName(connection_, "GetConnectionUnixProcessID", "org.example.Asked");
    ASSERT_NE(asked, 0u);
    ASSERT_NE(who, 0u);
    dbus_uint32_t reply = 0, pid = 0;
    bool named = false, pidTold = false;
    for (int reads = 0; !(named && pidTold) && reads < 50 && dbus_connection_read_write(connection_, 100); ++reads)
        while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
            const dbus_uint32_t serial = dbus_message_get_reply_serial(message);
            if (serial == asked)
                named = dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &reply, DBUS_TYPE_INVALID);
            else if (serial == who)
                pidTold = dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID);
            dbus_message_unref(message);
        }
    ASSERT_TRUE(named && pidTold);
    EXPECT_EQ(reply, static_cast<dbus_uint32_t>(DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER));
    EXPECT_EQ(pid, static_cast<dbus_uint32_t>(getpid()));
}

TEST(BusCall, NothingToSendIsNotSent)
{
    EXPECT_FALSE(CallSoon(nullptr, BusDaemonCall("Hello"), 5000, [](DBusMessage*) { FAIL(); }));
    EXPECT_FALSE(CallSoon(nullptr, nullptr, 5000, [](DBusMessage*) { FAIL(); }));
    EXPECT_EQ(AskForName(nullptr, "org.example.Nobody", 0), 0u);
    EXPECT_EQ(AskAboutName(nullptr, "GetConnectionUnixProcessID", "org.example.Nobody"), 0u);
    CloseBus(nullptr);
}

} // namespace
