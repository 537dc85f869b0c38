// SPDX-License-Identifier: MIT
// LoginSession on libdbus-1; see logind_session.h.
#include "session/logind_session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "session/bus_connection.h"

namespace {

constexpr const char* LOGIND_NAME = "org.freedesktop.login1";
constexpr const char* LOGIND_PATH = "/org/freedesktop/login1";
constexpr const char* MANAGER_INTERFACE = "org.freedesktop.login1.Manager";
constexpr const char* SESSION_INTERFACE = "org.freedesktop.login1.Session";
// Nothing waits for an answer; one that never comes is given up after this,
// and the same question may be asked again.
constexpr int CALL_TIMEOUT_MS = 5000;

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
    // Appending fails when memory runs out; a call without its argument must not be sent, and
    // Ask() accepts the null returned instead.
    if (!added) {
        dbus_message_unref(call);
        return nullptr;
    }
    return call;
}

// Signals of every session (those of ours are told by their path), of sleep,
// and of logind's owner changing.
constexpr const char* MATCHES[] = {
    "type='signal',sender='org.freedesktop.login1',interface='org.freedesktop.login1.Session'",
    "type='signal',sender='org.freedesktop.login1',interface='org.freedesktop.login1.Manager',"
    "member='PrepareForSleep'",
    "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',member='NameOwnerChanged',"
    "arg0='org.freedesktop.login1'",
};

// A string argument of a reply, or nullptr for an error or another kind.
const char* Text(DBusMessage* reply, int type)
{
    const char* text = nullptr;
    if (!reply || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_get_args(reply, nullptr, type, &text, DBUS_TYPE_INVALID))
        return nullptr;
    return text;
}

} // namespace

// Compares whole fields of a colon-separated list, and only for mode "block", as a "delay" does
// not keep the session from going idle. With "sleep:idle" the first field is 0 to 5, no match; the
// next starts at 6, ends at 10 and matches.
bool InhibitsIdle(const std::string& what, const std::string& mode)
{
    if (mode != "block")
        return false;
    for (size_t start = 0; start <= what.size();) {
        const size_t end = std::min(what.find(':', start), what.size());
        if (what.compare(start, end - start, "idle") == 0)
            return true;
        // After the last field end is the size, so start passes it and the loop ends; an empty
        // list is one empty field.
        start = end + 1;
    }
    return false;
}

// The Hello first, as the bus asks, then the rest, none of it waited for.
bool LogindSession::Open()
{
    if (connection_)
        return true;
    connection_ = OpenBus(BusKind::System);
    if (!connection_)
        return false;
    dbus_connection_add_filter(connection_, Filter, this, nullptr);
    RunBusOnLoop(connection_, Dispatched, this);
    Ask(BusDaemonCall("Hello"), &LogindSession::Greeted);
    for (const char* match : MATCHES)
        AddMatch(connection_, match);
    Ask(SessionLookup(), &LogindSession::SessionFound);
    DBusMessage* owner = BusDaemonCall("GetNameOwner");
    if (owner)
        dbus_message_append_args(owner, DBUS_TYPE_STRING, &LOGIND_NAME, DBUS_TYPE_INVALID);
    Ask(owner, &LogindSession::OwnerFound);
    if (delayWanted_)
        DelaySleep(true);
    return true;
}

void LogindSession::Close()
{
    for (DBusMessage* signal : waiting_)
        dbus_message_unref(signal);
    waiting_.clear();
    if (sleepDelay_ >= 0)
        close(sleepDelay_);
    sleepDelay_ = -1;
    delayAsked_ = listing_ = closeSoon_ = false;
    if (connection_)
        dbus_connection_remove_filter(connection_, Filter, this);
    CloseBus(connection_); // the last hints are written, not dropped
    connection_ = nullptr;
    session_.clear();
    owner_.reset();
    idleHint_.reset();
    lockedHint_.reset();
}

// The answer comes from the loop's dispatch, with the reply, an error, or
// the bus's word that the time ran out; never after Close().
void LogindSession::Ask(DBusMessage* call, Answer answer)
{
    CallSoon(connection_, call, CALL_TIMEOUT_MS, [this, answer](DBusMessage* reply) { (this->*answer)(reply); });
}

void LogindSession::Greeted(DBusMessage* reply)
{
    if (!TakeUniqueName(connection_, reply))
        closeSoon_ = true;
}

// No logind, or no session of ours: nothing to tell.
void LogindSession::SessionFound(DBusMessage* reply)
{
    const char* path = Text(reply, DBUS_TYPE_OBJECT_PATH);
    if (!path) {
        closeSoon_ = true;
        return;
    }
    session_ = path;
    if (const std::optional<bool> idle = std::exchange(idleHint_, std::nullopt))
        Tell("SetIdleHint", *idle);
    if (const std::optional<bool> locked = std::exchange(lockedHint_, std::nullopt))
        Tell("SetLockedHint", *locked);
    JudgeWaiting();
}

void LogindSession::OwnerFound(DBusMessage* reply)
{
    const char* owner = Text(reply, DBUS_TYPE_STRING);
    if (!owner_) // NameOwnerChanged may have said first
        owner_ = owner ? owner : "";
    JudgeWaiting();
}

// The signals that came before logind's owner and our session were known.
void LogindSession::JudgeWaiting()
{
    if (!owner_ || session_.empty())
        return;
    for (DBusMessage* signal : std::exchange(waiting_, {})) {
        Judge(signal);
        dbus_message_unref(signal);
    }
}

DBusHandlerResult LogindSession::Filter(DBusConnection*, DBusMessage* message, void* data)
{
    if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_SIGNAL)
        static_cast<LogindSession*>(data)->Heard(message);
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void LogindSession::Heard(DBusMessage* signal)
{
    const char* sender = dbus_message_get_sender(signal);
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (dbus_message_is_signal(signal, DBUS_INTERFACE_LOCAL, "Disconnected"))
        closeSoon_ = true;
    else if (dbus_message_is_signal(signal, DBUS_INTERFACE_DBUS, "NameOwnerChanged") && sender &&
             std::strcmp(sender, DBUS_SERVICE_DBUS) == 0 &&
             dbus_message_get_args(signal, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                                   DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) &&
             std::strcmp(name, LOGIND_NAME) == 0)
        owner_ = after;
    else if (!owner_ || session_.empty())
        waiting_.push_back(dbus_message_ref(signal));
    else
        Judge(signal);
}

// Any program on the system bus may send a signal to us by name; only
// logind's count.
void LogindSession::Judge(DBusMessage* signal)
{
    const char* sender = dbus_message_get_sender(signal);
    if (!sender || !owner_ || owner_->empty() || *owner_ != sender)
        return;
    const char* path = dbus_message_get_path(signal);
    const bool ours = path && session_ == path;
    dbus_bool_t start = FALSE;
    if (ours && dbus_message_is_signal(signal, SESSION_INTERFACE, "Lock"))
        heard_.push_back(LoginNews::Lock);
    else if (ours && dbus_message_is_signal(signal, SESSION_INTERFACE, "Unlock"))
        heard_.push_back(LoginNews::Unlock);
    else if (dbus_message_is_signal(signal, MANAGER_INTERFACE, "PrepareForSleep") &&
             dbus_message_get_args(signal, nullptr, DBUS_TYPE_BOOLEAN, &start, DBUS_TYPE_INVALID))
        heard_.push_back(start ? LoginNews::SleepComing : LoginNews::SleepOver);
}

// After each round of the loop's dispatch: the bus that went is closed (not
// inside libdbus's own calls), and what came in is told.
void LogindSession::Dispatched(void* data)
{
    LogindSession& session = *static_cast<LogindSession*>(data);
    if (session.closeSoon_)
        session.Close();
    if (!session.heard_.empty() && session.news_)
        session.news_();
}

std::vector<LoginNews> LogindSession::Receive() { return std::exchange(heard_, {}); }

void LogindSession::SetIdleHint(bool idle)
{
    if (Open() && session_.empty())
        idleHint_ = idle;
    Tell("SetIdleHint", idle);
}

void LogindSession::SetLockedHint(bool locked)
{
    if (Open() && session_.empty())
        lockedHint_ = locked;
    Tell("SetLockedHint", locked);
}

// Told, not asked. One set while the session is still being looked up is
// told once it is known; one set with no bus at all is lost, as the bus's
// logind itself would have lost it.
void LogindSession::Tell(const char* member, bool value)
{
    if (!connection_ || session_.empty())
        return;
    DBusMessage* call = dbus_message_new_method_call(LOGIND_NAME, session_.c_str(), SESSION_INTERFACE, member);
    dbus_bool_t flag = value ? TRUE : FALSE;
    if (call && dbus_message_append_args(call, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID)) {
        dbus_message_set_no_reply(call, TRUE);
        dbus_connection_send(connection_, call, nullptr); // written as the loop finds the socket ready
    }
    if (call)
        dbus_message_unref(call);
}

void LogindSession::DelaySleep(bool delay)
{
    delayWanted_ = delay;
    if (!delay) {
        if (sleepDelay_ >= 0)
            close(sleepDelay_); // logind sleeps as soon as every delay is given back
        sleepDelay_ = -1;
        return;
    }
    if (sleepDelay_ >= 0 || delayAsked_ || !Open())
        return;
    DBusMessage* call = ManagerCall("Inhibit");
    const char* texts[] = {"sleep", "orvane", "blank and lock the screen before sleep", "delay"};
    if (call &&
        !dbus_message_append_args(call, DBUS_TYPE_STRING, &texts[0], DBUS_TYPE_STRING, &texts[1], DBUS_TYPE_STRING,
                                  &texts[2], DBUS_TYPE_STRING, &texts[3], DBUS_TYPE_INVALID)) {
        dbus_message_unref(call);
        return;
    }
    delayAsked_ = call != nullptr;
    Ask(call, &LogindSession::DelayGiven);
}

// A delay that came after it was given back goes back at once.
void LogindSession::DelayGiven(DBusMessage* reply)
{
    delayAsked_ = false;
    int fd = -1;
    if (!reply || dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_get_args(reply, nullptr, DBUS_TYPE_UNIX_FD, &fd, DBUS_TYPE_INVALID))
        return;
    if (delayWanted_ && sleepDelay_ < 0)
        sleepDelay_ = fd;
    else
        close(fd);
}

// One question at a time: a logind that is slow to answer is not asked again
// until it has.
void LogindSession::AskIdleInhibitors()
{
    if (listing_ || !Open())
        return;
    listing_ = true;
    Ask(ManagerCall("ListInhibitors"), &LogindSession::InhibitorsListed);
}

// An error or no answer leaves none: a logind that cannot say holds nothing.
void LogindSession::InhibitorsListed(DBusMessage* reply)
{
    listing_ = false;
    std::vector<Hold> holds;
    DBusMessageIter it, array, entry;
    if (reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_has_signature(reply, "a(ssssuu)")) {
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
    inhibitors_ = std::move(holds);
    heard_.push_back(LoginNews::Inhibitors);
}
