// SPDX-License-Identifier: MIT
// LoginSession on libdbus-1; see logind_session.h.
#include "session/logind_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* LOGIND_NAME = "org.freedesktop.login1";
constexpr const char* LOGIND_PATH = "/org/freedesktop/login1";
constexpr const char* MANAGER_INTERFACE = "org.freedesktop.login1.Manager";
constexpr const char* SESSION_INTERFACE = "org.freedesktop.login1.Session";
constexpr const char* SYSTEM_BUS_SOCKET = "/run/dbus/system_bus_socket";
// logind answers at once; a bus that does not must not stall the loop long.
constexpr int CALL_TIMEOUT_MS = 1000;

std::string SystemBusAddress()
{
    if (const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); address && *address)
        return address;
    struct stat info {};
    if (stat(SYSTEM_BUS_SOCKET, &info) != 0 || !S_ISSOCK(info.st_mode))
        return {};
    return std::string("unix:path=") + SYSTEM_BUS_SOCKET;
}

DBusMessage* ManagerCall(const char* member)
{
    return dbus_message_new_method_call(LOGIND_NAME, LOGIND_PATH, MANAGER_INTERFACE, member);
}

// The session by its id when the session manager named it, else the one
// this process runs in.
DBusMessage* SessionLookup()
{
    const char* id = std::getenv("XDG_SESSION_ID");
    DBusMessage* call = ManagerCall(id && *id ? "GetSession" : "GetSessionByPID");
    if (!call)
        return nullptr;
    const dbus_uint32_t pid = static_cast<dbus_uint32_t>(getpid());
    const bool added = id && *id ? dbus_message_append_args(call, DBUS_TYPE_STRING, &id, DBUS_TYPE_INVALID)
                                 : dbus_message_append_args(call, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID);
    if (!added) {
        dbus_message_unref(call);
        return nullptr;
    }
    return call;
}

} // namespace

bool InhibitsIdle(const std::string& what, const std::string& mode)
{
    if (mode != "block")
        return false;
    for (size_t start = 0; start <= what.size();) {
        const size_t end = std::min(what.find(':', start), what.size());
        if (what.compare(start, end - start, "idle") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool LogindSession::Open()
{
    if (connection_)
        return true;
    const std::string address = SystemBusAddress();
    if (address.empty())
        return false;
    connection_ = dbus_connection_open_private(address.c_str(), nullptr);
    if (!connection_ || !dbus_bus_register(connection_, nullptr)) {
        Close();
        return false;
    }
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    DBusMessage* reply = Ask(SessionLookup());
    const char* path = nullptr;
    if (reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID))
        session_ = path;
    if (reply)
        dbus_message_unref(reply);
    if (session_.empty())
        Close(); // no logind, or no session of ours: nothing to tell
    return connection_ != nullptr;
}

void LogindSession::Close()
{
    if (connection_) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
    connection_ = nullptr;
    session_.clear();
}

// A blocking call with a short timeout; whatever else came in meanwhile is
// dropped, since nothing is listened for here. A bus that went is closed.
DBusMessage* LogindSession::Ask(DBusMessage* call)
{
    if (!call)
        return nullptr;
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, CALL_TIMEOUT_MS, nullptr);
    dbus_message_unref(call);
    while (DBusMessage* other = dbus_connection_pop_message(connection_))
        dbus_message_unref(other);
    if (!reply && !dbus_connection_get_is_connected(connection_))
        Close();
    return reply;
}

void LogindSession::SetIdleHint(bool idle)
{
    if (!Open())
        return;
    DBusMessage* call = dbus_message_new_method_call(LOGIND_NAME, session_.c_str(), SESSION_INTERFACE, "SetIdleHint");
    dbus_bool_t flag = idle ? TRUE : FALSE;
    if (!call || !dbus_message_append_args(call, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID)) {
        if (call)
            dbus_message_unref(call);
        return;
    }
    dbus_message_set_no_reply(call, TRUE); // the hint is told, not asked
    dbus_connection_send(connection_, call, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(call);
}

std::vector<Hold> LogindSession::IdleInhibitors()
{
    std::vector<Hold> holds;
    DBusMessage* reply = Open() ? Ask(ManagerCall("ListInhibitors")) : nullptr;
    if (!reply)
        return holds;
    DBusMessageIter it, array, entry;
    if (dbus_message_has_signature(reply, "a(ssssuu)")) {
        dbus_message_iter_init(reply, &it);
        for (dbus_message_iter_recurse(&it, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT;
             dbus_message_iter_next(&array)) {
            dbus_message_iter_recurse(&array, &entry);
            const char* texts[4] = {"", "", "", ""}; // what, who, why, mode
            for (const char*& text : texts) {
                dbus_message_iter_get_basic(&entry, &text);
                dbus_message_iter_next(&entry);
            }
            if (InhibitsIdle(texts[0], texts[3]))
                holds.push_back(Hold{0, LOGIND_SOURCE, texts[1], texts[2], ""});
        }
    }
    dbus_message_unref(reply);
    return holds;
}
