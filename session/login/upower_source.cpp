// SPDX-License-Identifier: MIT
// UPower's OnBattery on libdbus-1; see session/upower_source.h.
#include "session/upower_source.h"

#include <cstring>

#include "session/bus_connection.h"

namespace {

constexpr const char* UPOWER_NAME = "org.freedesktop.UPower";
constexpr const char* UPOWER_PATH = "/org/freedesktop/UPower";
constexpr const char* PROPERTIES_INTERFACE = "org.freedesktop.DBus.Properties";

bool Answers(DBusMessage* message, dbus_uint32_t serial)
{
    const int type = dbus_message_get_type(message);
    return serial != 0 && (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) &&
        dbus_message_get_reply_serial(message) == serial;
}

// The boolean inside a variant; nullopt for anything else.
std::optional<bool> VariantBool(DBusMessageIter* variant)
{
    if (dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_VARIANT)
        return std::nullopt;
    DBusMessageIter inner;
    dbus_message_iter_recurse(variant, &inner);
    if (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_BOOLEAN)
        return std::nullopt;
    dbus_bool_t value = FALSE;
    dbus_message_iter_get_basic(&inner, &value);
    return value != FALSE;
}

} // namespace

bool UPowerSource::Open()
{
    if (connection_)
        return true;
    connection_ = OpenBus(BusKind::System);
    if (!connection_)
        return false;
    // Hello is answered in Receive(), like every other call here.
    if (!Send(BusDaemonCall("Hello"), &hello_)) {
        Close();
        return false;
    }
    AddMatch(connection_,
             "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
             "member='NameOwnerChanged',arg0='org.freedesktop.UPower'");
    AddMatch(connection_,
             "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
             "path='/org/freedesktop/UPower',arg0='org.freedesktop.UPower'");
    AskOnBattery();
    return connection_ != nullptr;
}

int UPowerSource::Fd() const { return BusFd(connection_); }

void UPowerSource::Close()
{
    CloseBus(connection_);
    connection_ = nullptr;
    hello_ = ask_ = 0;
    owner_.clear();
    onBattery_.reset();
}

// Queued and written at once; the answer is read with the rest.
bool UPowerSource::Send(DBusMessage* message, dbus_uint32_t* serial)
{
    if (!message)
        return false;
    const bool sent = dbus_connection_send(connection_, message, serial);
    dbus_message_unref(message);
    if (sent)
        dbus_connection_flush(connection_);
    return sent;
}

void UPowerSource::AskOnBattery()
{
    DBusMessage* call = dbus_message_new_method_call(UPOWER_NAME, UPOWER_PATH, PROPERTIES_INTERFACE, "Get");
    const char* interface = UPOWER_NAME;
    const char* property = "OnBattery";
    if (call &&
        !dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID)) {
        dbus_message_unref(call);
        call = nullptr;
    }
    if (!Send(call, &ask_))
        ask_ = 0;
}

bool UPowerSource::Receive()
{
    if (!connection_)
        return false;
    const std::optional<bool> before = onBattery_;
    const bool alive = dbus_connection_read_write(connection_, 0);
    while (connection_) {
        DBusMessage* message = dbus_connection_pop_message(connection_);
        if (!message)
            break;
        const bool gone = !Handle(message);
        dbus_message_unref(message);
        if (gone)
            Close();
    }
    if (!alive || (connection_ && !dbus_connection_get_is_connected(connection_)))
        Close();
    return onBattery_ != before;
}

// False when the bus went.
bool UPowerSource::Handle(DBusMessage* message)
{
    if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected"))
        return false;
    if (Answers(message, hello_)) {
        hello_ = 0;
        TakeUniqueName(connection_, message);
    } else if (Answers(message, ask_)) {
        ask_ = 0;
        DBusMessageIter it;
        const bool answered = dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
            dbus_message_iter_init(message, &it);
        onBattery_ = answered ? VariantBool(&it) : std::nullopt; // an error: no UPower
        owner_ = onBattery_ && dbus_message_get_sender(message) ? dbus_message_get_sender(message) : "";
    } else if (dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
        OwnerChanged(message);
    } else if (dbus_message_is_signal(message, PROPERTIES_INTERFACE, "PropertiesChanged")) {
        PropertiesChanged(message);
    }
    return true;
}

// UPower gone says nothing more; UPower back is asked again.
void UPowerSource::OwnerChanged(DBusMessage* message)
{
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before, DBUS_TYPE_STRING,
                               &after, DBUS_TYPE_INVALID) ||
        std::strcmp(name, UPOWER_NAME) != 0)
        return;
    owner_.clear();
    onBattery_.reset();
    if (*after)
        AskOnBattery();
}

// Only UPower's own signal counts: any program may send one to us by name.
void UPowerSource::PropertiesChanged(DBusMessage* message)
{
    const char* sender = dbus_message_get_sender(message);
    DBusMessageIter it, changed, entry;
    if (!sender || owner_ != sender || !dbus_message_has_signature(message, "sa{sv}as"))
        return;
    dbus_message_iter_init(message, &it);
    dbus_message_iter_next(&it);
    for (dbus_message_iter_recurse(&it, &changed); dbus_message_iter_get_arg_type(&changed) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&changed)) {
        dbus_message_iter_recurse(&changed, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        if (std::strcmp(key, "OnBattery") == 0)
            if (std::optional<bool> value = VariantBool(&entry))
                onBattery_ = value;
    }
}
