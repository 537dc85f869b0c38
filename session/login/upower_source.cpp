// SPDX-License-Identifier: MIT
// UPower's OnBattery on libdbus-1; see session/upower_source.h.
#include "session/upower_source.h"

#include <cstring>

#include "session/bus_connection.h"

namespace {

// Keeps the last known OnBattery value, which is nullopt while UPower is absent or has not
// answered. Open connects, subscribes and asks once; from then on the loop drives the work, with
// replies going to Answered and signals through Filter, and both may change onBattery_ and owner_.
// Dispatched runs after each round, compares the value with told_ and calls changed_ on a
// difference. The unique name in owner_ ties property signals to the process that gave the last
// good answer.
constexpr const char* UPOWER_NAME = "org.freedesktop.UPower";
constexpr const char* UPOWER_PATH = "/org/freedesktop/UPower";
constexpr const char* PROPERTIES_INTERFACE = "org.freedesktop.DBus.Properties";

// The boolean inside a variant; nullopt for anything else.
std::optional<bool> VariantBool(DBusMessageIter* variant)
{
    if (dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_VARIANT)
        return std::nullopt;
    DBusMessageIter inner;
    dbus_message_iter_recurse(variant, &inner);
    if (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_BOOLEAN)
        return std::nullopt;
    // libdbus writes a 32-bit dbus_bool_t here, so the value is read into that type and only then
    // turned into a bool.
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
    dbus_connection_add_filter(connection_, Filter, this, nullptr);
    RunBusOnLoop(connection_, Dispatched, this);
    DBusConnection* connection = connection_;
    // The bus wants Hello as the first message, so it goes ahead of the matches and the question;
    // if CallSoon refuses it, the new connection is closed again.
    if (!CallSoon(connection_, BusDaemonCall("Hello"), DBUS_TIMEOUT_INFINITE,
                  [connection](DBusMessage* reply) { TakeUniqueName(connection, reply); })) {
        Close();
        return false;
    }
    AddMatch(connection_, "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                          "member='NameOwnerChanged',arg0='org.freedesktop.UPower'");
    AddMatch(connection_, "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                          "path='/org/freedesktop/UPower',arg0='org.freedesktop.UPower'");
    // Asked after the matches are requested, so a change that follows the answer is not missed.
    AskOnBattery();
    return true;
}

void UPowerSource::Close()
{
    if (connection_)
        dbus_connection_remove_filter(connection_, Filter, this);
    CloseBus(connection_);
    connection_ = nullptr;
    closeSoon_ = false;
    owner_.clear();
    onBattery_.reset();
}

// Waited for as long as UPower takes, as the bus daemon lets it; an
// answer to an earlier question, overtaken by a later one, is not read.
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
    // The reply must still carry the latest number. Say the first question is 1 and UPower
    // restarts: the next is 2, and a late reply to 1 finds asked_ at 2 and is dropped.
    const unsigned asked = ++asked_;
    CallSoon(connection_, call, DBUS_TIMEOUT_INFINITE, [this, asked](DBusMessage* reply) {
        if (asked == asked_)
            Answered(reply);
    });
}

// An error: no UPower.
void UPowerSource::Answered(DBusMessage* reply)
{
    DBusMessageIter it;
    const bool answered = reply && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus_message_iter_init(reply, &it);
    onBattery_ = answered ? VariantBool(&it) : std::nullopt;
    // Without a boolean answer the owner is left empty, and PropertiesChanged then turns signals
    // away, since no sender matches an empty name.
    owner_ = onBattery_ && dbus_message_get_sender(reply) ? dbus_message_get_sender(reply) : "";
}

DBusHandlerResult UPowerSource::Filter(DBusConnection*, DBusMessage* message, void* data)
{
    auto& source = *static_cast<UPowerSource*>(data);
    if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected"))
        source.closeSoon_ = true;
    else if (dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged"))
        source.OwnerChanged(message);
    else if (dbus_message_is_signal(message, PROPERTIES_INTERFACE, "PropertiesChanged"))
        source.PropertiesChanged(message);
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// After each round of the loop's dispatch: the bus that went is closed (not
// inside libdbus's own calls), and a change is told.
void UPowerSource::Dispatched(void* data)
{
    auto& source = *static_cast<UPowerSource*>(data);
    // Read before Close(), which clears the flag. A lost bus is told even when the value was
    // already unknown; otherwise only the value at the end of a round counts, so true to false and
    // back to true within one round tells nothing.
    const bool gone = source.closeSoon_;
    if (gone)
        source.Close();
    if (gone || source.onBattery_ != source.told_) {
        source.told_ = source.onBattery_;
        source.changed_();
    }
}

// UPower gone says nothing more; UPower back is asked again.
void UPowerSource::OwnerChanged(DBusMessage* message)
{
    const char *name = nullptr, *before = nullptr, *after = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before, DBUS_TYPE_STRING,
                               &after, DBUS_TYPE_INVALID) ||
        std::strcmp(name, UPOWER_NAME) != 0)
        return;
    // A handover straight to a new owner passes here too: the old value is not kept while the new
    // process is being asked.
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
    // The signature check lets the reads below skip type checks: a string, then the array of
    // changed entries.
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
        // A value that is not a boolean leaves the last known one in place.
        if (std::strcmp(key, "OnBattery") == 0)
            if (std::optional<bool> value = VariantBool(&entry))
                onBattery_ = value;
    }
}
