// SPDX-License-Identifier: MIT
// The saver names' owners on libdbus-1; see dbus_name_watch.h.
#include "session/dbus_name_watch.h"

#include <cstring>
#include <utility>

#include "session/bus_connection.h"
#include "session/bus_names.h"

namespace {

// The ProcessID of GetConnectionCredentials' a{sv}; 0 when it is not there.
uint32_t ProcessId(DBusMessage* reply)
{
    DBusMessageIter it, array, entry, variant;
    // A reply without arguments, or with something other than an array first, counts as one that
    // does not tell the process.
    if (!dbus_message_iter_init(reply, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY)
        return 0;
    // Past the last entry the type is DBUS_TYPE_INVALID, which ends the loop; an empty array ends
    // it at once.
    for (dbus_message_iter_recurse(&it, &array); dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&array)) {
        dbus_message_iter_recurse(&array, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        // The value is a variant, so one more level has to be entered before its own type can be
        // seen.
        dbus_message_iter_recurse(&entry, &variant);
        // The type is tested along with the key because get_basic writes whatever the message
        // holds, with no check against the variable.
        if (std::strcmp(key, "ProcessID") == 0 && dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_UINT32) {
            dbus_uint32_t pid = 0;
            dbus_message_iter_get_basic(&variant, &pid);
            return pid;
        }
    }
    return 0;
}

// The arg0 test narrows the daemon's signal to one name, so each followed name needs a rule of its
// own.
std::string OwnerRule(const char* name)
{
    return std::string("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                       "member='NameOwnerChanged',arg0='") +
        name + "'";
}

} // namespace

void DBusNameWatch::Start(DBusConnection* connection)
{
    // Kept before anything is asked: AskOwner sends on it, and Take turns every message away while
    // it is null.
    connection_ = connection;
    // Rules first, so no change of owner slips between them and the asking.
    AddMatch(connection_, OwnerRule(SCREENSAVER_NAME).c_str());
    for (const char* name : DESKTOP_SAVER_NAMES)
        AddMatch(connection_, OwnerRule(name).c_str());
    // Queued (flags 0): neither replaces its owner nor lets anyone replace us.
    requestSerial_ = AskForName(connection_, SCREENSAVER_NAME, 0);
    // The freedesktop name is not asked about here; Queued does that once the daemon has said that
    // it is not ours.
    for (const char* desktop : DESKTOP_SAVER_NAMES)
        AskOwner(desktop);
}

// The answer to the queueing: owned at once, or who owns it meanwhile.
bool DBusNameWatch::Queued(DBusMessage* message)
{
    // Messages that are not replies have reply serial 0, so without the first test they would all
    // match once the request is answered.
    if (requestSerial_ == 0 || dbus_message_get_reply_serial(message) != requestSerial_)
        return false;
    // Cleared so that the request is answered once, by an error as well as by a return.
    requestSerial_ = 0;
    dbus_uint32_t reply = 0;
    // The |= can only raise owned_: a NameAcquired taken before this reply stays counted, whatever
    // the reply says.
    if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &reply, DBUS_TYPE_INVALID))
        owned_ |= reply == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER || reply == DBUS_REQUEST_NAME_REPLY_ALREADY_OWNER;
    if (!owned_)
        AskOwner(SCREENSAVER_NAME);
    return true;
}

// Does not wait: the name is kept under the question's serial until Reply sees the answer. Serial
// 0 means nothing was sent, so nothing is kept.
void DBusNameWatch::AskOwner(const std::string& name)
{
    if (const dbus_uint32_t serial = AskAboutName(connection_, "GetConnectionCredentials", name.c_str()))
        asked_[serial] = name;
}

bool DBusNameWatch::Take(DBusMessage* message)
{
    // The first handler that knows the message ends the search, and true tells the caller to look
    // no further. An owner change of a name not followed gives false, so the caller can still read
    // it as a departure.
    return connection_ && (Queued(message) || Reply(message) || OwnerChanged(message) || Ownership(message));
}

// Hands each piece of news out once, oldest first, and leaves the list empty.
std::vector<NameNews> DBusNameWatch::TakeNews() { return std::exchange(news_, {}); }

bool DBusNameWatch::Followed(const std::string& name) const
{
    if (name == SCREENSAVER_NAME)
        return true;
    for (const char* desktop : DESKTOP_SAVER_NAMES)
        if (name == desktop)
            return true;
    return false;
}

// A credentials reply: its owner's process; an error: the name was free.
bool DBusNameWatch::Reply(DBusMessage* message)
{
    const int type = dbus_message_get_type(message);
    if (type != DBUS_MESSAGE_TYPE_METHOD_RETURN && type != DBUS_MESSAGE_TYPE_ERROR)
        return false;
    // The session bus sends questions of its own on this connection; a serial not kept here is
    // left for it.
    const auto asked = asked_.find(dbus_message_get_reply_serial(message));
    if (asked == asked_.end())
        return false;
    const uint32_t pid = type == DBUS_MESSAGE_TYPE_METHOD_RETURN ? ProcessId(message) : 0;
    // No news comes from an error or a missing process. An answer about the freedesktop name is
    // also dropped if the name has become ours since it was asked.
    if (pid != 0 && !(asked->second == SCREENSAVER_NAME && owned_))
        news_.push_back(NameNews{NameNews::Owner, asked->second, ProcessName(pid), pid});
    // Only now, as the news above still reads the name from this entry.
    asked_.erase(asked);
    return true;
}

// A followed name has a new owner: who; none: it is free.
bool DBusNameWatch::OwnerChanged(DBusMessage* message)
{
    if (!dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged"))
        return false;
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before, DBUS_TYPE_STRING,
                               &after, DBUS_TYPE_INVALID) ||
        !Followed(name))
        return false;
    const char* self = dbus_bus_get_unique_name(connection_);
    // For a followed name, an old owner ":1.7" and a new one "" give news at once, with no
    // process. A new owner ":1.9" only sends a question, and the news follows in Reply. When the
    // new owner is this connection neither happens, since Ownership tells of that.
    if (after[0] == '\0')
        news_.push_back(NameNews{NameNews::Owner, name, "", 0});
    else if (!self || std::strcmp(after, self) != 0)
        AskOwner(name);
    return true;
}

// The bus daemon's word to this connection alone.
bool DBusNameWatch::Ownership(DBusMessage* message)
{
    const bool acquired = dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameAcquired");
    if (!acquired && !dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameLost"))
        return false;
    const char* name = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID))
        return true;
    // The daemon sends these signals for the connection's other names too; they are taken without
    // news. A signal that agrees with owned_ adds none either.
    if (std::strcmp(name, SCREENSAVER_NAME) == 0 && owned_ != acquired) {
        owned_ = acquired;
        news_.push_back(NameNews{acquired ? NameNews::Acquired : NameNews::Lost, name, "", 0});
    }
    return true;
}
