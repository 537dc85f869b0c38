// SPDX-License-Identifier: MIT
// RemoteSaver on sd-bus: blocking calls on the session bus, each with a
// timeout, to whoever owns org.freedesktop.ScreenSaver; the status through
// orvane's own interface on the same object.
#include <signal.h>
#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

#include "session/bus_names.h"
#include "session/remote_saver.h"

namespace {

constexpr uint64_t CALL_TIMEOUT_US = 5'000'000;

// One call's reply, given back when it goes out of scope.
struct Reply {
    ~Reply() { sd_bus_message_unref(message); }
    sd_bus_message* message = nullptr;
};

class DBusRemoteSaver final : public RemoteSaver {
public:
    bool Connect() override
    {
        // Only an existing bus: never autolaunch one for a question.
        const std::string address = SessionBusAddress();
        if (address.empty() || sd_bus_new(&bus_) < 0)
            return false;
        if (sd_bus_set_address(bus_, address.c_str()) < 0 || sd_bus_set_bus_client(bus_, 1) < 0 ||
            sd_bus_set_method_call_timeout(bus_, CALL_TIMEOUT_US) < 0 || sd_bus_start(bus_) < 0)
            return false;
        Reply reply;
        int owned = 0;
        return AskBus("NameHasOwner", reply, "s", SCREENSAVER_NAME) &&
               sd_bus_message_read(reply.message, "b", &owned) > 0 && owned;
    }

    // The display from orvane's own interface; the process from the bus,
    // which knows it from the socket.
    bool Serving(RemoteServer* server) override
    {
        Reply display, pid;
        const char* name = nullptr;
        if (!Call(ORVANE_INTERFACE, "Display", display, nullptr) || sd_bus_message_read(display.message, "s", &name) <= 0)
            return false;
        server->display = name;
        return AskBus("GetConnectionUnixProcessID", pid, "s", SCREENSAVER_NAME) &&
               sd_bus_message_read(pid.message, "u", &server->pid) > 0;
    }

    bool SetActive(bool active) override
    {
        Reply reply;
        return Call(SCREENSAVER_INTERFACE, "SetActive", reply, "b", static_cast<int>(active));
    }

    bool Inhibit(const char* application, const char* reason, uint32_t* cookie) override
    {
        Reply reply;
        *cookie = 0;
        return Call(SCREENSAVER_INTERFACE, "Inhibit", reply, "ss", application, reason) &&
               sd_bus_message_read(reply.message, "u", cookie) > 0;
    }

    bool UnInhibit(uint32_t cookie) override
    {
        Reply reply;
        return Call(SCREENSAVER_INTERFACE, "UnInhibit", reply, "u", cookie);
    }

    bool Status(RemoteStatus* status) override
    {
        Reply reply;
        if (!Call(ORVANE_INTERFACE, "Status", reply, nullptr) ||
            sd_bus_message_has_signature(reply.message, STATUS_SIGNATURE) <= 0)
            return false;
        int blanked = 0;
        int32_t seconds = -1;
        if (sd_bus_message_read(reply.message, "bi", &blanked, &seconds) < 0 ||
            sd_bus_message_enter_container(reply.message, 'a', STATUS_HOLD_SIGNATURE) < 0)
            return false;
        status->blanked = blanked;
        status->seconds = seconds;
        const char *source = nullptr, *application = nullptr, *reason = nullptr;
        while (sd_bus_message_read(reply.message, STATUS_HOLD_SIGNATURE, &source, &application, &reason) > 0)
            status->holds.push_back(RemoteHold{source, application, reason});
        return true;
    }

    void Wait(int seconds) override
    {
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        sigprocmask(SIG_BLOCK, &stop, nullptr);
        timespec left{seconds, 0};
        // The inhibitor lives as long as this connection: a kill -9 drops it too.
        while (sigtimedwait(&stop, nullptr, &left) < 0 && errno == EINTR) {
        }
    }

private:
    template <typename... Args>
    bool Call(const char* interface, const char* member, Reply& reply, const char* types, Args... args)
    {
        return sd_bus_call_method(bus_, SCREENSAVER_NAME, SCREENSAVER_PATH, interface, member, nullptr,
                                  &reply.message, types, args...) >= 0;
    }

    // The bus daemon itself.
    template <typename... Args>
    bool AskBus(const char* member, Reply& reply, const char* types, Args... args)
    {
        return sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  member, nullptr, &reply.message, types, args...) >= 0;
    }

    sd_bus* bus_ = nullptr;
};

} // namespace

RemoteSaver& BusRemoteSaver()
{
    static DBusRemoteSaver saver;
    return saver;
}
