// SPDX-License-Identifier: MIT
// One libdbus connection; see bus_connection.h.
#include "session/bus_connection.h"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Tried only when DBUS_SYSTEM_BUS_ADDRESS is unset or empty.
constexpr const char* SYSTEM_BUS_SOCKET = "/run/dbus/system_bus_socket";

// The connection's slot that keeps its calls still waited for.
dbus_int32_t callsSlot = -1;

using Calls = std::vector<DBusPendingCall*>;

// Null both before any slot was allocated and for a connection that never made a call through
// CallSoon.
Calls* CallsOf(DBusConnection* connection)
{
    return callsSlot < 0 ? nullptr : static_cast<Calls*>(dbus_connection_get_data(connection, callsSlot));
}

// The slot is allocated once for the process, the list once per connection; libdbus deletes the
// list when the connection is freed. Null when memory runs out.
Calls* KeptCalls(DBusConnection* connection)
{
    if (callsSlot < 0 && !dbus_connection_allocate_data_slot(&callsSlot))
        return nullptr;
    if (Calls* calls = CallsOf(connection))
        return calls;
    auto* calls = new Calls;
    // On failure libdbus has not taken the list, so it is still ours to delete.
    if (!dbus_connection_set_data(connection, callsSlot, calls, [](void* gone) { delete static_cast<Calls*>(gone); })) {
        delete calls;
        return nullptr;
    }
    return calls;
}

// Owned by its pending call, whose free function deletes it.
struct Asked {
    DBusConnection* connection;
    BusAnswer answer;
};

// From the dispatch: the call is forgotten before its answer runs, which may
// close the connection or ask again.
void Answered(DBusPendingCall* pending, void* data)
{
    auto& asked = *static_cast<Asked*>(data);
    // Moved to the stack because Asked belongs to the pending call released below, and the answer
    // must outlive it.
    const BusAnswer answer = std::move(asked.answer);
    if (Calls* calls = CallsOf(asked.connection))
        std::erase(*calls, pending);
    // Stealing passes the reply's reference to this function, so the answer only borrows it. A
    // timeout arrives here too, as an error reply made by libdbus.
    DBusMessage* reply = dbus_pending_call_steal_reply(pending);
    dbus_pending_call_unref(pending);
    answer(reply);
    if (reply)
        dbus_message_unref(reply);
}

std::string SocketAddress(const std::string& socket)
{
    struct stat info {};
    // A missing path, or one that is not a socket, gives the empty string, which OpenBus takes as
    // no bus.
    if (stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return "unix:path=" + socket;
}

} // namespace

std::string BusAddress(BusKind kind)
{
    const char* variable = kind == BusKind::Session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
    // A variable set to nothing counts as unset; any other value is returned unchecked.
    if (const char* address = std::getenv(variable); address && *address)
        return address;
    if (kind == BusKind::System)
        return SocketAddress(SYSTEM_BUS_SOCKET);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR at /run/user/1000, this gives unix:path=/run/user/1000/bus if that
    // socket exists.
    return runtime && *runtime ? SocketAddress(std::string(runtime) + "/bus") : std::string();
}

// Without an address it returns null and leaves the error untouched, so a caller cannot rely on
// the error being set. The connection is not yet registered with the bus.
DBusConnection* OpenBus(BusKind kind, DBusError* error)
{
    const std::string address = BusAddress(kind);
    if (address.empty())
        return nullptr;
    // Private, so that CloseBus may close it; libdbus forbids closing a shared connection.
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), error);
    // Keeps libdbus from ending the whole process when the bus goes away.
    if (connection)
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return connection;
}

// Blocks until the bus has answered; TakeUniqueName serves a Hello sent without waiting.
bool RegisterNow(DBusConnection* connection, DBusError* error) { return dbus_bus_register(connection, error); }

bool TakeUniqueName(DBusConnection* connection, DBusMessage* helloReply)
{
    const char* name = nullptr;
    // The type is tested first because an error reply usually carries a string as well, its
    // message, which would otherwise be taken for the name.
    if (!helloReply || dbus_message_get_type(helloReply) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_get_args(helloReply, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID))
        return false;
    dbus_bus_set_unique_name(connection, name);
    return true;
}

DBusMessage* BusDaemonCall(const char* member)
{
    return dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, member);
}

// With no error to fill, libdbus sends the rule without waiting, so a rejected rule goes unnoticed
// here.
void AddMatch(DBusConnection* connection, const char* rule) { dbus_bus_add_match(connection, rule, nullptr); }

namespace {

// Sends `call` (taken) once its arguments were appended, else drops it.
dbus_uint32_t SendWhole(DBusConnection* connection, DBusMessage* call, bool appended)
{
    dbus_uint32_t serial = 0;
    // D-Bus serials are never 0, so 0 can stand for a call that was not sent.
    if (call && (!appended || !dbus_connection_send(connection, call, &serial)))
        serial = 0;
    if (call)
        dbus_message_unref(call);
    return serial;
}

} // namespace

// Does not wait: the reply comes through the ordinary dispatch, to be matched by the returned
// serial.
dbus_uint32_t AskAboutName(DBusConnection* connection, const char* member, const char* name)
{
    DBusMessage* call = connection ? BusDaemonCall(member) : nullptr;
    return SendWhole(connection, call,
                     call && dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID));
}

dbus_uint32_t AskForName(DBusConnection* connection, const char* name, dbus_uint32_t flags)
{
    DBusMessage* call = connection ? BusDaemonCall("RequestName") : nullptr;
    return SendWhole(
        connection, call,
        call && dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_UINT32, &flags, DBUS_TYPE_INVALID));
}

// Takes the call in every case. When it returns false the answer never runs; after true it runs
// from the dispatch, unless CloseBus comes first.
bool CallSoon(DBusConnection* connection, DBusMessage* call, int timeoutMs, BusAnswer answer)
{
    if (!call)
        return false;
    Calls* calls = connection ? KeptCalls(connection) : nullptr;
    DBusPendingCall* pending = nullptr;
    // On a disconnected connection libdbus reports success but leaves pending null, hence the last
    // test.
    const bool sent = calls && dbus_connection_send_with_reply(connection, call, &pending, timeoutMs) && pending;
    dbus_message_unref(call);
    if (!sent)
        return false;
    if (!dbus_pending_call_set_notify(pending, Answered, new Asked{connection, std::move(answer)},
                                      [](void* asked) { delete static_cast<Asked*>(asked); })) {
        dbus_pending_call_cancel(pending);
        dbus_pending_call_unref(pending);
        return false;
    }
    // The list holds the reference that the send returned; Answered or CloseBus releases it.
    calls->push_back(pending);
    return true;
}

DBusMessage* CallNow(DBusConnection* connection, DBusMessage* call, int timeoutMs, DBusError* error)
{
    if (!call)
        return nullptr;
    // An error reply also comes back as null, with its name and message in the error.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, timeoutMs, error);
    dbus_message_unref(call);
    return reply;
}

void CloseBus(DBusConnection* connection)
{
    if (!connection)
        return;
    // The list is emptied before the calls are cancelled. Their answers never run, so callers must
    // not count on one after closing.
    if (Calls* calls = CallsOf(connection))
        for (DBusPendingCall* pending : std::exchange(*calls, {})) {
            dbus_pending_call_cancel(pending);
            dbus_pending_call_unref(pending);
        }
    dbus_connection_flush(connection); // the last words are written, not dropped; nothing is waited for
    // Off the loop, if it was on it: its watches and timers go, and the
    // driver with them, so no dispatch posted earlier runs.
    dbus_connection_set_dispatch_status_function(connection, nullptr, nullptr, nullptr);
    dbus_connection_set_watch_functions(connection, nullptr, nullptr, nullptr, nullptr, nullptr);
    dbus_connection_set_timeout_functions(connection, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A private connection must be closed before its last reference is dropped.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}
