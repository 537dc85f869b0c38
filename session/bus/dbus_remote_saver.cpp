// SPDX-License-Identifier: MIT
// RemoteSaver on libdbus-1: blocking calls on the session bus, each with a
// timeout, to the copy that owns orvane's own name (whoever owns
// org.freedesktop.ScreenSaver); the status through orvane's own interface on
// the same object, with the freedesktop name's owner when it is another
// program.
#include <dbus/dbus.h>
#include <signal.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <ctime>

#include "session/bus_connection.h"
#include "session/bus_names.h"
#include "session/remote_saver.h"

namespace {

// Puts questions and commands to a running copy over the session bus and waits for each answer.
// Connect has to succeed first, as the calls after it share the connection it opens. Most methods
// build a message through Call or Ask, which meet in AskWith, then read the reply and release it,
// usually through Done. Failure comes back as false, zero or empty text, so a caller seldom learns
// the reason; Lock alone passes on the text of a refusal.
constexpr int callTimeoutMs = 5000;

class DBusRemoteSaver final : public RemoteSaver {
public:
    // False covers three cases alike: no bus, a failed registration, and a bus on which no copy
    // owns the name.
    bool Connect() override
    {
        // Only an existing bus: never autolaunch one for a question.
        bus_ = OpenBus(BusKind::Session);
        if (!bus_ || !RegisterNow(bus_))
            return false;
        return dbus_bus_name_has_owner(bus_, ORVANE_NAME, nullptr);
    }

    // The display from orvane's own interface; the process from the bus
    // daemon, which knows it from the socket.
    bool Serving(RemoteServer* server) override
    {
        // The display is written as soon as it is known, so it may be set even when the process
        // then cannot be found and the result is false.
        if (!OwnString("Display", &server->display))
            return false;
        // Zero means that the name has no owner any more or that the daemon did not answer.
        server->pid = ProcessOf(ORVANE_NAME);
        return server->pid != 0;
    }

    bool SetActive(bool active) override
    {
        // libdbus reads a boolean argument as a four-byte dbus_bool_t through its address, so a
        // bool cannot be passed in its place.
        dbus_bool_t flag = active ? TRUE : FALSE;
        // The boolean in the reply is not read: true says that an answer came, not that the state
        // changed.
        return Done(Call(SCREENSAVER_INTERFACE, "SetActive", DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID));
    }

    bool Inhibit(const char* application, const char* reason, uint32_t* cookie) override
    {
        // Strings are passed as the address of a char pointer, not as the pointer itself.
        DBusMessage* reply = Call(SCREENSAVER_INTERFACE, "Inhibit", DBUS_TYPE_STRING, &application,
                                  DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID);
        dbus_uint32_t value = 0;
        // Read before Done releases the reply. The cookie is written in any case, and is 0 when
        // there was no usable answer.
        const bool ok = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
        *cookie = value;
        // Done stands first so that the reply is released even when it could not be read.
        return Done(reply) && ok;
    }

    bool UnInhibit(uint32_t cookie) override
    {
        dbus_uint32_t value = cookie;
        return Done(Call(SCREENSAVER_INTERFACE, "UnInhibit", DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID));
    }

    bool Lock(std::string* refusal) override
    {
        DBusMessage* call = dbus_message_new_method_call(SCREENSAVER_NAME, SCREENSAVER_PATH, SCREENSAVER_INTERFACE,
                                                         "Lock");
        if (!call)
            return false;
        // Call gives no error back, so this method makes its own call and keeps the error to tell
        // a refusal from other failures.
        DBusError error;
        dbus_error_init(&error);
        DBusMessage* reply = CallNow(bus_, call, callTimeoutMs, &error);
        // The refusal is written for this one error only; after a timeout or any other error it
        // stays as the caller left it.
        if (dbus_error_is_set(&error) && dbus_error_has_name(&error, LOCK_REFUSED_ERROR))
            *refusal = error.message ? error.message : "";
        // Frees the message text too, so it comes after the copy into refusal.
        dbus_error_free(&error);
        return Done(reply);
    }

    bool Status(RemoteStatus* status) override
    {
        // The lock state is required: without it the whole status fails before anything else is
        // asked. Several more calls follow, each with its own timeout, so the waits can add up.
        if (!OwnString("LockState", &status->lock))
            return false;
        if (!OwnString("Input", &status->input)) // an older copy does not say
            status->input.clear();
        if (!OwnString("Power", &status->power))
            status->power.clear();
        DBusMessage* reply = Call(ORVANE_INTERFACE, "Status", DBUS_TYPE_INVALID);
        DBusMessageIter it, array, entry;
        if (!reply)
            return false;
        // The reads below do not check types, so the whole signature is compared first. Another
        // layout would put values of the wrong kind or size into these variables.
        if (!dbus_message_has_signature(reply, STATUS_SIGNATURE)) {
            dbus_message_unref(reply);
            return false;
        }
        // From here the order is fixed by the signature: the boolean, the seconds, then the array
        // of holds.
        dbus_message_iter_init(reply, &it);
        dbus_bool_t blanked = FALSE;
        dbus_int32_t seconds = -1;
        dbus_message_iter_get_basic(&it, &blanked);
        dbus_message_iter_next(&it);
        dbus_message_iter_get_basic(&it, &seconds);
        dbus_message_iter_next(&it);
        status->blanked = blanked;
        status->seconds = seconds;
        // An empty array has no struct to show and adds no holds. Holds are appended to whatever
        // the caller's list already has.
        for (dbus_message_iter_recurse(&it, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT;
             dbus_message_iter_next(&array)) {
            dbus_message_iter_recurse(&array, &entry);
            // These point into the reply, which is therefore kept until the end. Their order is
            // the one ReplyStatus writes: source, application, reason, process.
            const char* texts[4] = {"", "", "", ""};
            for (const char*& text : texts) {
                dbus_message_iter_get_basic(&entry, &text);
                dbus_message_iter_next(&entry);
            }
            dbus_uint32_t age = 0;
            dbus_bool_t ignored = FALSE;
            dbus_message_iter_get_basic(&entry, &age);
            dbus_message_iter_next(&entry);
            dbus_message_iter_get_basic(&entry, &ignored);
            status->holds.push_back(RemoteHold{texts[0], texts[1], texts[2], texts[3], age, ignored != FALSE});
        }
        // A copy that does not answer this reads as no warning.
        status->warning = OwnBool("Warning");
        if (!OwnString("DarkBy", &status->darkBy)) // an older copy does not say
            status->darkBy.clear();
        status->screensaverOwner = ScreenSaverOwner();
        OwnSettings(&status->settings); // an older copy does not tell them
        return Done(reply);
    }

    bool Monitors(std::vector<MonitorArea>* monitors) override
    {
        DBusMessage* reply = Call(ORVANE_INTERFACE, "Monitors", DBUS_TYPE_INVALID);
        if (!reply)
            return false;
        // As in Status, a reply of another layout is released unread.
        if (!dbus_message_has_signature(reply, MONITORS_SIGNATURE)) {
            dbus_message_unref(reply);
            return false;
        }
        DBusMessageIter it, array, entry;
        dbus_message_iter_init(reply, &it);
        for (dbus_message_iter_recurse(&it, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT;
             dbus_message_iter_next(&array)) {
            dbus_message_iter_recurse(&array, &entry);
            const char* name = "";
            dbus_message_iter_get_basic(&entry, &name);
            dbus_int32_t numbers[4] = {};
            // The step comes before the read because the iterator still stands on the name. A
            // struct ("A", 1920, 0, 2560, 1440) becomes an area at x 1920, y 0, 2560 wide and 1440
            // high.
            for (dbus_int32_t& number : numbers) {
                dbus_message_iter_next(&entry);
                dbus_message_iter_get_basic(&entry, &number);
            }
            monitors->push_back(MonitorArea{name, numbers[0], numbers[1], numbers[2], numbers[3]});
        }
        return Done(reply);
    }

    // Comes back when the time is up or on SIGINT or SIGTERM, without saying which.
    void Wait(int seconds) override
    {
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGINT);
        sigaddset(&stop, SIGTERM);
        // Blocked signals stay pending for sigtimedwait to collect. Unblocked, their default
        // action would end the process before it could return from here.
        sigprocmask(SIG_BLOCK, &stop, nullptr);
        timespec left{seconds, 0};
        // The inhibitor lives as long as this connection: a kill -9 drops it too.
        while (sigtimedwait(&stop, nullptr, &left) < 0 && errno == EINTR) {
        }
    }

private:
    // A name's owner's process; 0 when it has none.
    uint32_t ProcessOf(const char* name)
    {
        DBusMessage* reply = Ask(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetConnectionUnixProcessID",
                                 DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
        dbus_uint32_t pid = 0;
        const bool read = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID);
        // Done runs first and releases the reply; the process counts only if it was also read,
        // otherwise the result is 0.
        return Done(reply) && read ? pid : 0;
    }

    // A name's owner's unique name; empty when it has none.
    std::string UniqueOwner(const char* name)
    {
        DBusMessage* reply = Ask(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "GetNameOwner",
                                 DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
        const char* owner = nullptr;
        const bool read = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID);
        // Copied while the reply still exists, since owner points into it.
        const std::string value = read ? owner : "";
        Done(reply);
        return value;
    }

    // Empty while the copy owns the freedesktop name too.
    std::string ScreenSaverOwner()
    {
        // Gives one of three answers: "nobody" when no owner is found, empty when the copy itself
        // is the owner, or a description of the other program.
        const std::string owner = UniqueOwner(SCREENSAVER_NAME);
        if (owner.empty())
            return "nobody";
        // Both names resolve to the same unique name, say ":1.42", when one connection owns them,
        // so comparing these is enough.
        if (owner == UniqueOwner(ORVANE_NAME))
            return {};
        const uint32_t pid = ProcessOf(SCREENSAVER_NAME);
        const std::string program = ProcessName(pid);
        // A program "blanker" with process 812 gives "blanker (pid 812)"; with no program name,
        // the owner ":1.7" gives ":1.7 (pid 812)".
        return (program.empty() ? owner : program) + " (pid " + std::to_string(pid) + ")";
    }

    // The one string a method of orvane's own interface answers.
    bool OwnString(const char* member, std::string* value)
    {
        // On failure value is left alone, which is why Status clears its optional texts itself.
        DBusMessage* reply = Call(ORVANE_INTERFACE, member, DBUS_TYPE_INVALID);
        const char* text = nullptr;
        const bool read = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
        if (read)
            *value = text;
        return Done(reply) && read;
    }

    void OwnSettings(std::vector<std::pair<std::string, std::string>>* settings)
    {
        DBusMessage* reply = Call(ORVANE_INTERFACE, "Settings", DBUS_TYPE_INVALID);
        // With no reply or another layout nothing is added, and the caller is not told.
        if (reply && dbus_message_has_signature(reply, SETTINGS_SIGNATURE)) {
            DBusMessageIter it, array, entry;
            dbus_message_iter_init(reply, &it);
            for (dbus_message_iter_recurse(&it, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT;
                 dbus_message_iter_next(&array)) {
                dbus_message_iter_recurse(&array, &entry);
                const char *key = "", *value = "";
                dbus_message_iter_get_basic(&entry, &key);
                dbus_message_iter_next(&entry);
                dbus_message_iter_get_basic(&entry, &value);
                settings->emplace_back(key, value);
            }
        }
        // Outside the test, so that a reply of another layout is released too; Done also takes
        // null.
        Done(reply);
    }

    // A yes or no of orvane's own interface; no when it does not answer.
    bool OwnBool(const char* member)
    {
        DBusMessage* reply = Call(ORVANE_INTERFACE, member, DBUS_TYPE_INVALID);
        dbus_bool_t flag = FALSE;
        const bool read = reply && dbus_message_get_args(reply, nullptr, DBUS_TYPE_BOOLEAN, &flag, DBUS_TYPE_INVALID);
        return Done(reply) && read && flag;
    }

    // The saver's object.
    DBusMessage* Call(const char* interface, const char* member, int firstType, ...)
    {
        // The arguments are pairs of a type and an address, ended by DBUS_TYPE_INVALID. Without
        // that end libdbus would read past the last one.
        va_list args;
        va_start(args, firstType);
        DBusMessage* reply = AskWith(ORVANE_NAME, SCREENSAVER_PATH, interface, member, firstType, args);
        va_end(args);
        return reply;
    }

    // Any object: the bus daemon's.
    DBusMessage* Ask(const char* name, const char* path, const char* interface, const char* member, int firstType,
                     ...)
    {
        va_list args;
        va_start(args, firstType);
        DBusMessage* reply = AskWith(name, path, interface, member, firstType, args);
        va_end(args);
        return reply;
    }

    // Returns null when the message cannot be made or no reply comes. A reply belongs to the
    // caller, who has to release it.
    DBusMessage* AskWith(const char* name, const char* path, const char* interface, const char* member,
                         int firstType, va_list args)
    {
        DBusMessage* call = dbus_message_new_method_call(name, path, interface, member);
        if (!call)
            return nullptr;
        dbus_message_append_args_valist(call, firstType, args);
        return CallNow(bus_, call, callTimeoutMs);
    }

    // Releases a reply and tells whether there was one. Nothing read from it by pointer may be
    // used afterwards.
    static bool Done(DBusMessage* reply)
    {
        if (!reply)
            return false;
        dbus_message_unref(reply);
        return true;
    }

    DBusConnection* bus_ = nullptr;
};

} // namespace

RemoteSaver& BusRemoteSaver()
{
    // Made on the first call and shared by all later ones, together with the connection that
    // Connect stored in it.
    static DBusRemoteSaver saver;
    return saver;
}
