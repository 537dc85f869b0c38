// SPDX-License-Identifier: MIT
// SessionBus on libdbus-1; see dbus_session_bus.h.
#include "session/dbus_session_bus.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "session/bus_connection.h"
#include "session/bus_interfaces.h"
#include "session/bus_names.h"

namespace {

// The interfaces the service answers; which of them a path has is the
// service's to say.
bool OurInterface(const std::string& interface)
{
    for (const char* ours : {SCREENSAVER_INTERFACE, ORVANE_INTERFACE, INTROSPECTABLE_INTERFACE, PEER_INTERFACE})
        if (interface == ours)
            return true;
    // D-Bus lets a method call leave its interface out, so an empty one is let through and the
    // member alone has to decide.
    return interface.empty();
}

// The arguments the methods take: strings, a uint32, a boolean.
void ReadArguments(DBusMessage* message, BusCall& call)
{
    // Arguments are sorted by type, not by position: Inhibit("player", "film") gives two strings
    // in that order, UnInhibit(7) gives the number 7. Other types and further numbers or flags are
    // passed over, and a missing argument leaves the field as it was.
    DBusMessageIter it;
    bool sawNumber = false, sawFlag = false;
    for (bool more = dbus_message_iter_init(message, &it); more; more = dbus_message_iter_next(&it)) {
        const int type = dbus_message_iter_get_arg_type(&it);
        if (type == DBUS_TYPE_STRING) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&it, &text);
            call.strings.emplace_back(text ? text : "");
        } else if (type == DBUS_TYPE_UINT32 && !sawNumber) {
            dbus_message_iter_get_basic(&it, &call.number);
            sawNumber = true;
        } else if (type == DBUS_TYPE_BOOLEAN && !sawFlag) {
            // libdbus writes four bytes for a boolean, so it is read into a dbus_bool_t first.
            dbus_bool_t flag = FALSE;
            dbus_message_iter_get_basic(&it, &flag);
            call.flag = flag;
            sawFlag = true;
        }
    }
}

// NameOwnerChanged(name, old, new) with no new owner for a unique name: a
// caller left the bus.
bool Departure(DBusMessage* message, BusCall& call)
{
    if (!dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged"))
        return false;
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                               DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID))
        return false;
    // Unique names begin with a colon. (":1.42", ":1.42", "") is a departure of ":1.42"; a
    // well-known name given up by a program that stays is not.
    if (name[0] != ':' || after[0] != '\0')
        return false;
    call.sender = name;
    return true;
}

} // namespace

// The answer comes later, out of Receive, as a BusCall with processTold set. Serial 0 means the
// question was not sent, and then no answer will come.
void DBusSessionBus::AskProcess(const std::string& name)
{
    if (const dbus_uint32_t serial = AskAboutName(connection_, "GetConnectionUnixProcessID", name.c_str()))
        asked_[serial] = name;
}

// The reply (or error) to one of AskProcess's questions.
bool DBusSessionBus::ProcessAnswer(DBusMessage* message, BusCall& call)
{
    const int type = dbus_message_get_type(message);
    if (type != DBUS_MESSAGE_TYPE_METHOD_RETURN && type != DBUS_MESSAGE_TYPE_ERROR)
        return false;
    // Matched by serial, so answers may come in any order; a reply to something else is left
    // alone.
    const auto asked = asked_.find(dbus_message_get_reply_serial(message));
    if (asked == asked_.end())
        return false;
    call.sender = asked->second;
    // Set for an error too: the caller learns that the question is settled, even if no process was
    // found.
    call.processTold = true;
    // Comes after the name has been copied out of the entry.
    asked_.erase(asked);
    dbus_uint32_t pid = 0;
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID) && pid > 0)
        call.process = ProcessName(pid);
    return true;
}

// Nothing is waited for: the handshake, Hello and the names' requests go
// out as the loop can write them, and their answers come in with the rest.
bool DBusSessionBus::Open(std::function<void()> waiting)
{
    connection_ = OpenBus(BusKind::Session);
    if (!connection_)
        return false;
    // Stored before the loop is set up, because the callback given to it calls waiting_.
    waiting_ = std::move(waiting);
    // The loop is given a bare this, so the object must stay where it is for as long as the
    // connection is driven. It only moves bytes and reports waiting messages; Receive has to pop
    // them.
    RunBusIoOnLoop(
        connection_, [](void* self) { static_cast<DBusSessionBus*>(self)->waiting_(); }, this);
    // Hello has to be the first message on the connection; the bus accepts no other before it. The
    // name requests therefore wait for its answer in Handshake.
    DBusMessage* hello = BusDaemonCall("Hello");
    // Sending only queues the message and takes a reference of its own, so ours is released below
    // either way.
    if (hello && !dbus_connection_send(connection_, hello, &helloSerial_))
        helloSerial_ = 0;
    if (hello)
        dbus_message_unref(hello);
    return helloSerial_ != 0;
}

// The answers to Hello and to orvane's name; false once the connection is
// closed for good.
bool DBusSessionBus::Handshake(DBusMessage* message)
{
    const dbus_uint32_t serial = dbus_message_get_reply_serial(message);
    // True means carry on. The test for 0 is needed because messages that are not replies have
    // reply serial 0, and so do both fields once their answers have come.
    if (serial == 0 || (serial != helloSerial_ && serial != ownSerial_))
        return true;
    if (serial == helloSerial_) {
        helloSerial_ = 0;
        if (!TakeUniqueName(connection_, message))
            return false;
        // orvane's own name first: a second copy on the same bus stands aside
        // whole, so the remote verbs never find two.
        ownSerial_ = AskForName(connection_, ORVANE_NAME, DBUS_NAME_FLAG_DO_NOT_QUEUE);
        // A request that could not be sent would never be answered, so this closes the connection
        // too.
        return ownSerial_ != 0;
    }
    ownSerial_ = 0;
    dbus_uint32_t own = 0;
    // An error, an unreadable answer and any result but primary owner all end here. The name in
    // use is the one case that is printed; after an error own is still 0.
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &own, DBUS_TYPE_INVALID) ||
        own != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        if (own == DBUS_REQUEST_NAME_REPLY_EXISTS)
            std::fprintf(stderr, "tessmir: another orvane owns %s on the session bus; the saver runs without it\n",
                         ORVANE_NAME);
        return false;
    }
    // Only after our own name is held, so a copy that stands aside never queues for the
    // freedesktop name.
    names_.Start(connection_);
    // An empty arg2 picks the changes that leave a name without an owner. Departure depends on
    // this rule to hear of callers that leave, and sorts out the well-known names that match as
    // well.
    AddMatch(connection_,
             "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
             "member='NameOwnerChanged',arg2=''");
    return true;
}

void DBusSessionBus::Close()
{
    if (!connection_)
        return;
    // The watch works on this same connection, so it stops before the connection goes.
    names_.Stop();
    CloseBus(connection_);
    connection_ = nullptr;
    // Serials belong to one connection: an old one kept here could match an unrelated reply after
    // the next Open.
    asked_.clear();
    helloSerial_ = ownSerial_ = 0;
}

// Empties the queue in one go and returns what the service has to act on: method calls, departures
// and answers about processes. Calls gathered before the connection closes are still returned.
std::vector<BusCall> DBusSessionBus::Receive()
{
    std::vector<BusCall> calls;
    if (!connection_)
        return calls;
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        BusCall call;
        // The popped reference goes to the BusCall, so each way out of the loop body releases it.
        // A call that is returned keeps its message alive, to be answered later.
        call.message = std::shared_ptr<void>(message, [](void* m) { dbus_message_unref(static_cast<DBusMessage*>(m)); });
        // libdbus itself queues the Disconnected signal when the connection is lost; it does not
        // come from the bus daemon.
        if (!Handshake(message) || dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) {
            Close(); // refused, or the bus went away; the holds its callers took go with it
            return calls;
        }
        // What the name watch takes goes no further. It follows well-known names only, so no
        // caller's departure is lost to it.
        if (names_.Take(message))
            continue;
        if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
            const char* interface = dbus_message_get_interface(message);
            call.interface = interface ? interface : "";
            // Not tested for null, unlike the others, because a D-Bus method call must have a
            // member.
            call.member = dbus_message_get_member(message);
            call.sender = dbus_message_get_sender(message) ? dbus_message_get_sender(message) : "";
            call.path = dbus_message_get_path(message) ? dbus_message_get_path(message) : "";
            // Refused here, so the service sees only calls to paths in the tree and to interfaces
            // it knows. A node on the way to an object passes as well, so that it can be
            // introspected.
            if (!InObjectTree(call.path) || !OurInterface(call.interface)) {
                ReplyError(call, DBUS_ERROR_UNKNOWN_METHOD, "no such object or interface");
                continue;
            }
            ReadArguments(message, call);
            calls.push_back(std::move(call));
        } else if (Departure(message, call) || ProcessAnswer(message, call)) {
            // Any other signal or reply is dropped with its BusCall.
            calls.push_back(std::move(call));
        }
    }
    return calls;
}

// Takes the message over in every case. Null is accepted, so a reply that is not wanted can be
// passed straight through, and with no connection the message is only released.
void DBusSessionBus::Send(DBusMessage* message)
{
    if (!message)
        return;
    if (connection_) // written as the loop can: a stopped bus daemon holds nothing up
        dbus_connection_send(connection_, message, nullptr);
    dbus_message_unref(message);
}

// Null when there is nothing to answer: the BusCall has no message, as after a failed start, or
// its caller asked for no reply. The methods below test for this before they add arguments.
static DBusMessage* Return(const BusCall& call)
{
    auto* message = static_cast<DBusMessage*>(call.message.get());
    if (!message || dbus_message_get_no_reply(message))
        return nullptr;
    return dbus_message_new_method_return(message);
}

void DBusSessionBus::ReplyEmpty(const BusCall& call) { Send(Return(call)); }

void DBusSessionBus::ReplyBool(const BusCall& call, bool value)
{
    DBusMessage* reply = Return(call);
    dbus_bool_t flag = value ? TRUE : FALSE;
    if (reply)
        dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID);
    Send(reply);
}

void DBusSessionBus::ReplyUint(const BusCall& call, uint32_t value)
{
    DBusMessage* reply = Return(call);
    if (reply)
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
    Send(reply);
}

void DBusSessionBus::ReplyString(const BusCall& call, const std::string& value)
{
    DBusMessage* reply = Return(call);
    const char* text = value.c_str();
    if (reply)
        dbus_message_append_args(reply, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    Send(reply);
}

std::string DBusSessionBus::MachineId()
{
    // Null on failure becomes empty text; dbus_free accepts null, so one path serves both.
    char* id = dbus_try_get_local_machine_id(nullptr);
    const std::string value = id ? id : "";
    dbus_free(id);
    return value;
}

void DBusSessionBus::ReplyStatus(const BusCall& call, bool blanked, int32_t seconds, const std::vector<Hold>& holds,
                                 int64_t now)
{
    DBusMessage* reply = Return(call);
    // Nothing may be appended without a message, so this leaves before the iterators are set up.
    if (!reply)
        return;
    DBusMessageIter it, array, entry;
    dbus_bool_t flag = blanked ? TRUE : FALSE;
    dbus_message_iter_init_append(reply, &it);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_BOOLEAN, &flag);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &seconds);
    // The order of boolean, seconds and array is what the remote side checks by signature before
    // it reads. A change here needs the same change there and in the introspection XML.
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, STATUS_HOLD_SIGNATURE, &array);
    for (const Hold& hold : holds) {
        dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
        for (const std::string* text : {&hold.source, &hold.application, &hold.reason, &hold.process}) {
            // libdbus refuses text that is not UTF-8; a hold is never lost over its name.
            const char* value = dbus_validate_utf8(text->c_str(), nullptr) ? text->c_str() : "?";
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &value);
        }
        // A hold from 100 at time 160 is 60 old. One that seems to begin later than now is 0 old,
        // where the plain difference would wrap to a huge unsigned number.
        const auto age = static_cast<dbus_uint32_t>(hold.since < now ? now - hold.since : 0);
        const dbus_bool_t ignored = hold.ignored ? TRUE : FALSE;
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_UINT32, &age);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_BOOLEAN, &ignored);
        // Containers close from the inside out: each struct before the next one opens, the array
        // after the last.
        dbus_message_iter_close_container(&array, &entry);
    }
    dbus_message_iter_close_container(&it, &array);
    Send(reply);
}

void DBusSessionBus::ReplySettings(const BusCall& call, const std::vector<ShownSetting>& settings)
{
    DBusMessage* reply = Return(call);
    if (!reply)
        return;
    DBusMessageIter it, array, entry;
    dbus_message_iter_init_append(reply, &it);
    // Opened and closed even for an empty list, so the reply still has the array its signature
    // promises.
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, SETTING_SIGNATURE, &array);
    for (const ShownSetting& setting : settings) {
        dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
        for (const std::string* text : {&setting.key, &setting.value}) {
            // As with the holds, text that is not UTF-8 is shown as "?" and its entry stays.
            const char* value = dbus_validate_utf8(text->c_str(), nullptr) ? text->c_str() : "?";
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &value);
        }
        dbus_message_iter_close_container(&array, &entry);
    }
    dbus_message_iter_close_container(&it, &array);
    Send(reply);
}

void DBusSessionBus::ReplyMonitors(const BusCall& call, const std::vector<MonitorArea>& monitors)
{
    DBusMessage* reply = Return(call);
    if (!reply)
        return;
    DBusMessageIter it, array, entry;
    dbus_message_iter_init_append(reply, &it);
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, MONITOR_SIGNATURE, &array);
    for (const MonitorArea& monitor : monitors) {
        dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
        const char* name = dbus_validate_utf8(monitor.name.c_str(), nullptr) ? monitor.name.c_str() : "?";
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &name);
        // The remote side takes these by position, so the order x, y, width, height must not
        // change.
        for (int value : {monitor.x, monitor.y, monitor.width, monitor.height}) {
            const dbus_int32_t number = value;
            dbus_message_iter_append_basic(&entry, DBUS_TYPE_INT32, &number);
        }
        dbus_message_iter_close_container(&array, &entry);
    }
    dbus_message_iter_close_container(&it, &array);
    Send(reply);
}

void DBusSessionBus::ReplyError(const BusCall& call, const char* name, const std::string& text)
{
    // Return would make a normal reply, so the same two tests are made here before the error is
    // built.
    auto* message = static_cast<DBusMessage*>(call.message.get());
    if (message && !dbus_message_get_no_reply(message))
        Send(dbus_message_new_error(message, name, text.c_str()));
}

void DBusSessionBus::ActiveChanged(bool active)
{
    dbus_bool_t flag = active ? TRUE : FALSE;
    // A client listens on the one path it knows, so the signal goes out once from each of them.
    for (const char* path : SCREENSAVER_PATHS) {
        DBusMessage* signal = dbus_message_new_signal(path, SCREENSAVER_INTERFACE, "ActiveChanged");
        if (signal)
            dbus_message_append_args(signal, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID);
        // Takes a signal that could not be made as well, and drops it.
        Send(signal);
    }
}
