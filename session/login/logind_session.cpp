// SPDX-License-Identifier: MIT
// LoginSession on libdbus-1; see logind_session.h.
#include "session/logind_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "system_bus_address.h"

namespace {

constexpr const char* LOGIND_NAME = "org.freedesktop.login1";
constexpr const char* LOGIND_PATH = "/org/freedesktop/login1";
constexpr const char* MANAGER_INTERFACE = "org.freedesktop.login1.Manager";
constexpr const char* SESSION_INTERFACE = "org.freedesktop.login1.Session";
// logind answers at once; a bus that does not must not stall the loop long.
constexpr int CALL_TIMEOUT_MS = 1000;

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
    if (session_.empty()) {
        Close(); // no logind, or no session of ours: nothing to tell
        return false;
    }
    owner_ = LogindOwner();
    const std::string ours = "type='signal',sender='org.freedesktop.login1',interface='" +
        std::string(SESSION_INTERFACE) + "',path='" + session_ + "'";
    dbus_bus_add_match(connection_, ours.c_str(), nullptr);
    dbus_bus_add_match(connection_,
                       "type='signal',sender='org.freedesktop.login1',interface='org.freedesktop.login1.Manager',"
                       "member='PrepareForSleep'",
                       nullptr);
    return true;
}

int LogindSession::Fd() const
{
    int fd = -1;
    if (!connection_ || !dbus_connection_get_unix_fd(connection_, &fd))
        return -1;
    return fd;
}

std::string LogindSession::LogindOwner()
{
    DBusMessage* call = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                                                     "GetNameOwner");
    const char* name = LOGIND_NAME;
    if (call)
        dbus_message_append_args(call, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusMessage* reply = Ask(call);
    const char* owner = nullptr;
    std::string value;
    if (reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID))
        value = owner;
    if (reply)
        dbus_message_unref(reply);
    return value;
}

// Any program on the system bus may send a signal to us by name; only
// logind's count. Asked again when it differs: logind may have restarted.
bool LogindSession::FromLogind(DBusMessage* message)
{
    const char* sender = dbus_message_get_sender(message);
    if (!sender)
        return false;
    if (sender != owner_)
        owner_ = LogindOwner();
    return connection_ && sender == owner_;
}

std::vector<LoginNews> LogindSession::Receive()
{
    std::vector<LoginNews> news;
    if (!connection_)
        return news;
    if (!dbus_connection_read_write(connection_, 0)) {
        Close();
        return news;
    }
    while (connection_) {
        DBusMessage* message = dbus_connection_pop_message(connection_);
        if (!message)
            break;
        dbus_bool_t start = FALSE;
        const bool ours = dbus_message_get_path(message) && session_ == dbus_message_get_path(message);
        if (ours && dbus_message_is_signal(message, SESSION_INTERFACE, "Lock") && FromLogind(message))
            news.push_back(LoginNews::Lock);
        else if (ours && dbus_message_is_signal(message, SESSION_INTERFACE, "Unlock") && FromLogind(message))
            news.push_back(LoginNews::Unlock);
        else if (dbus_message_is_signal(message, MANAGER_INTERFACE, "PrepareForSleep") &&
                 dbus_message_get_args(message, nullptr, DBUS_TYPE_BOOLEAN, &start, DBUS_TYPE_INVALID) &&
                 FromLogind(message))
            news.push_back(start ? LoginNews::SleepComing : LoginNews::SleepOver);
        dbus_message_unref(message);
    }
    return news;
}

void LogindSession::Close()
{
    DelaySleep(false);
    if (connection_) {
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
    connection_ = nullptr;
    session_.clear();
    owner_.clear();
}

// A blocking call with a short timeout; what else came in meanwhile waits
// in the queue for Receive(). A bus that went is closed.
DBusMessage* LogindSession::Ask(DBusMessage* call)
{
    if (!call)
        return nullptr;
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection_, call, CALL_TIMEOUT_MS, nullptr);
    dbus_message_unref(call);
    if (!reply && !dbus_connection_get_is_connected(connection_))
        Close();
    return reply;
}

void LogindSession::SetIdleHint(bool idle) { Tell("SetIdleHint", idle); }

void LogindSession::SetLockedHint(bool locked) { Tell("SetLockedHint", locked); }

void LogindSession::Tell(const char* member, bool value)
{
    if (!Open())
        return;
    DBusMessage* call = dbus_message_new_method_call(LOGIND_NAME, session_.c_str(), SESSION_INTERFACE, member);
    dbus_bool_t flag = value ? TRUE : FALSE;
    if (!call || !dbus_message_append_args(call, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID)) {
        if (call)
            dbus_message_unref(call);
        return;
    }
    dbus_message_set_no_reply(call, TRUE); // told, not asked
    dbus_connection_send(connection_, call, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(call);
}

void LogindSession::DelaySleep(bool delay)
{
    if (!delay) {
        if (sleepDelay_ >= 0)
            close(sleepDelay_); // logind sleeps as soon as every delay is given back
        sleepDelay_ = -1;
        return;
    }
    if (sleepDelay_ >= 0)
        return;
    DBusMessage* call = Open() ? ManagerCall("Inhibit") : nullptr;
    const char* texts[] = {"sleep", "orvane", "blank and lock the screen before sleep", "delay"};
    if (call)
        dbus_message_append_args(call, DBUS_TYPE_STRING, &texts[0], DBUS_TYPE_STRING, &texts[1], DBUS_TYPE_STRING,
                                 &texts[2], DBUS_TYPE_STRING, &texts[3], DBUS_TYPE_INVALID);
    DBusMessage* reply = call ? Ask(call) : nullptr;
    int fd = -1;
    if (reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_UNIX_FD, &fd, DBUS_TYPE_INVALID))
        sleepDelay_ = fd;
    if (reply)
        dbus_message_unref(reply);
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
