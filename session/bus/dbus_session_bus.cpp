// SPDX-License-Identifier: MIT
// SessionBus on sd-bus; see dbus_session_bus.h. Every message comes in through
// one filter, ahead of sd-bus's own object handling: the service answers the
// whole tree itself, Peer and Introspectable included.
#include "session/dbus_session_bus.h"

#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "session/bus_interfaces.h"
#include "session/bus_names.h"

namespace {

constexpr const char* UNKNOWN_METHOD = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr const char* DEPARTURES =
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
    "member='NameOwnerChanged',arg2=''";

// The interfaces the service answers; which of them a path has is the
// service's to say.
bool OurInterface(const std::string& interface)
{
    for (const char* ours : {SCREENSAVER_INTERFACE, ORVANE_INTERFACE, INTROSPECTABLE_INTERFACE, PEER_INTERFACE})
        if (interface == ours)
            return true;
    return interface.empty();
}

std::string Text(const char* text) { return text ? text : ""; }

// The arguments the methods take: strings, a uint32, a boolean; anything
// else is passed over.
void ReadArguments(sd_bus_message* message, BusCall& call)
{
    bool sawNumber = false, sawFlag = false;
    char type = 0;
    while (sd_bus_message_peek_type(message, &type, nullptr) > 0) {
        if (type == 's') {
            const char* text = nullptr;
            sd_bus_message_read_basic(message, 's', &text);
            call.strings.push_back(Text(text));
        } else if (type == 'u' && !sawNumber) {
            sawNumber = sd_bus_message_read_basic(message, 'u', &call.number) > 0;
        } else if (type == 'b' && !sawFlag) {
            int flag = 0;
            sawFlag = sd_bus_message_read_basic(message, 'b', &flag) > 0;
            call.flag = flag != 0;
        } else if (sd_bus_message_skip(message, nullptr) < 0) {
            return;
        }
    }
}

// NameOwnerChanged(name, old, new) with no new owner for a unique name: a
// caller left the bus.
bool Departure(sd_bus_message* message, BusCall& call)
{
    if (!sd_bus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged"))
        return false;
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &before, &after) < 0)
        return false;
    if (name[0] != ':' || after[0] != '\0')
        return false;
    call.sender = name;
    return true;
}

std::shared_ptr<void> Handle(sd_bus_message* message)
{
    return {sd_bus_message_ref(message), [](void* m) { sd_bus_message_unref(static_cast<sd_bus_message*>(m)); }};
}

sd_bus_message* Request(const BusCall& call) { return static_cast<sd_bus_message*>(call.message.get()); }

} // namespace

bool DBusSessionBus::Open()
{
    const std::string address = SessionBusAddress();
    if (address.empty() || sd_bus_new(&bus_) < 0)
        return false;
    if (sd_bus_set_address(bus_, address.c_str()) < 0 || sd_bus_set_bus_client(bus_, 1) < 0 ||
        sd_bus_start(bus_) < 0) {
        Close();
        return false;
    }
    const int owned = sd_bus_request_name(bus_, SCREENSAVER_NAME, 0); // never queued behind another owner
    if (owned < 0) {
        if (owned == -EEXIST)
            std::fprintf(stderr, "tessmir: another program owns %s on the session bus; the saver runs without it\n",
                         SCREENSAVER_NAME);
        Close();
        return false;
    }
    auto filter = [](sd_bus_message* message, void* self, sd_bus_error*) {
        return static_cast<DBusSessionBus*>(self)->Arrived(message);
    };
    if (sd_bus_add_filter(bus_, nullptr, filter, this) < 0 ||
        sd_bus_add_match(bus_, nullptr, DEPARTURES, nullptr, nullptr) < 0) {
        Close();
        return false;
    }
    return true;
}

void DBusSessionBus::Close()
{
    bus_ = sd_bus_flush_close_unref(bus_);
}

int DBusSessionBus::Fd() const
{
    return bus_ ? sd_bus_get_fd(bus_) : -1;
}

std::vector<BusCall> DBusSessionBus::Receive()
{
    std::vector<BusCall> calls;
    arrived_ = &calls;
    int step = 1;
    while (bus_ && step > 0)
        step = sd_bus_process(bus_, nullptr);
    arrived_ = nullptr;
    if (bus_ && (step < 0 || sd_bus_is_open(bus_) <= 0))
        Close(); // the bus went away; the holds its callers took go with it
    return calls;
}

int DBusSessionBus::Arrived(sd_bus_message* message)
{
    BusCall call;
    call.message = Handle(message);
    uint8_t type = 0;
    sd_bus_message_get_type(message, &type);
    if (type == SD_BUS_MESSAGE_METHOD_CALL) {
        call.interface = Text(sd_bus_message_get_interface(message));
        call.member = Text(sd_bus_message_get_member(message));
        call.sender = Text(sd_bus_message_get_sender(message));
        call.path = Text(sd_bus_message_get_path(message));
        if (!InObjectTree(call.path) || !OurInterface(call.interface)) {
            ReplyError(call, UNKNOWN_METHOD, "no such object or interface");
            return 1;
        }
        ReadArguments(message, call);
    } else if (!Departure(message, call)) {
        return 0;
    }
    if (arrived_)
        arrived_->push_back(std::move(call));
    return 1;
}

void DBusSessionBus::Send(sd_bus_message* message)
{
    if (message && bus_ && sd_bus_send(bus_, message, nullptr) >= 0)
        sd_bus_flush(bus_);
    sd_bus_message_unref(message);
}

// The reply to a call, or null when the caller wants none.
static sd_bus_message* Return(const BusCall& call)
{
    sd_bus_message* reply = nullptr;
    sd_bus_message* request = Request(call);
    if (!request || sd_bus_message_get_expect_reply(request) <= 0 || sd_bus_message_new_method_return(request, &reply) < 0)
        return nullptr;
    return reply;
}

void DBusSessionBus::ReplyEmpty(const BusCall& call) { Send(Return(call)); }

void DBusSessionBus::ReplyBool(const BusCall& call, bool value)
{
    sd_bus_message* reply = Return(call);
    if (reply)
        sd_bus_message_append(reply, "b", static_cast<int>(value));
    Send(reply);
}

void DBusSessionBus::ReplyUint(const BusCall& call, uint32_t value)
{
    sd_bus_message* reply = Return(call);
    if (reply)
        sd_bus_message_append(reply, "u", value);
    Send(reply);
}

void DBusSessionBus::ReplyString(const BusCall& call, const std::string& value)
{
    sd_bus_message* reply = Return(call);
    if (reply && sd_bus_message_append(reply, "s", value.c_str()) < 0) {
        reply = sd_bus_message_unref(reply);
        ReplyError(call, "org.freedesktop.DBus.Error.Failed", "the answer is not valid text");
    }
    Send(reply);
}

// As D-Bus itself finds it: its own file first, then the system's. Read
// with stdio: iostreams would bring the C++ locale's start-up into the library.
std::string DBusSessionBus::MachineId()
{
    for (const char* file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        char id[34] = "";
        if (std::FILE* in = std::fopen(file, "re")) {
            const bool read = std::fgets(id, sizeof id, in) != nullptr;
            std::fclose(in);
            const std::string text = read ? std::string(id, std::strcspn(id, "\n")) : "";
            if (text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos)
                return text;
        }
    }
    return {};
}

void DBusSessionBus::ReplyStatus(const BusCall& call, bool blanked, int32_t seconds, const std::vector<Hold>& holds)
{
    sd_bus_message* reply = Return(call);
    if (!reply)
        return;
    sd_bus_message_append(reply, "bi", static_cast<int>(blanked), seconds);
    sd_bus_message_open_container(reply, 'a', STATUS_HOLD_SIGNATURE);
    for (const Hold& hold : holds) {
        sd_bus_message_open_container(reply, 'r', "sss");
        for (const std::string* text : {&hold.source, &hold.application, &hold.reason})
            // sd-bus refuses text that is not UTF-8; a hold is never lost over its name.
            if (sd_bus_message_append_basic(reply, 's', text->c_str()) < 0)
                sd_bus_message_append_basic(reply, 's', "?");
        sd_bus_message_close_container(reply);
    }
    sd_bus_message_close_container(reply);
    Send(reply);
}

void DBusSessionBus::ReplyError(const BusCall& call, const char* name, const std::string& text)
{
    sd_bus_message* reply = nullptr;
    sd_bus_message* request = Request(call);
    if (!request || sd_bus_message_get_expect_reply(request) <= 0)
        return;
    const sd_bus_error error = SD_BUS_ERROR_MAKE_CONST(name, text.c_str());
    if (sd_bus_message_new_method_error(request, &reply, &error) >= 0)
        Send(reply);
}

void DBusSessionBus::ActiveChanged(bool active)
{
    for (const char* path : SCREENSAVER_PATHS) {
        sd_bus_message* signal = nullptr;
        if (bus_ && sd_bus_message_new_signal(bus_, &signal, path, SCREENSAVER_INTERFACE, "ActiveChanged") >= 0)
            sd_bus_message_append(signal, "b", static_cast<int>(active));
        Send(signal);
    }
}
