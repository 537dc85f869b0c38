// SPDX-License-Identifier: MIT
// A libdbus connection on the library's loop; see bus_connection.h.
#include <dbus/dbus.h>

#include <poll.h>

#include <cstdint>
#include <memory>

#include "platform/saver_loop.h"
#include "session/bus_connection.h"

namespace {

struct Driver {
    DBusConnection* connection;
    void (*dispatched)(void*);
    void* data;
    bool dispatching; // else the owner pops what came
    bool posted = false;
};

// A watch's or a timeout's loop id, kept in its data; 0 while off.
intptr_t IdOf(void* data) { return reinterpret_cast<intptr_t>(data); }
void* AsData(int id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

void Dispatch(Driver* driver)
{
    driver->posted = false;
    while (driver->dispatching && dbus_connection_dispatch(driver->connection) == DBUS_DISPATCH_DATA_REMAINS) {}
    driver->dispatched(driver->data);
}

// Called by libdbus whenever messages come to wait, from inside its own
// calls: the dispatch comes after, on the loop.
void DispatchSoon(DBusConnection*, DBusDispatchStatus status, void* data)
{
    auto& driver = *static_cast<std::shared_ptr<Driver>*>(data);
    if (status != DBUS_DISPATCH_DATA_REMAINS || driver->posted)
        return;
    driver->posted = true;
    saverloop::Post([weak = std::weak_ptr<Driver>(driver)] {
        if (const std::shared_ptr<Driver> live = weak.lock())
            Dispatch(live.get());
    });
}

void WatchOn(DBusWatch* watch)
{
    const unsigned flags = dbus_watch_get_flags(watch);
    const short events = static_cast<short>(((flags & DBUS_WATCH_READABLE) ? POLLIN : 0) |
                                            ((flags & DBUS_WATCH_WRITABLE) ? POLLOUT : 0));
    const int id = saverloop::Watch(dbus_watch_get_unix_fd(watch), events, [watch](short revents) {
        unsigned happened = 0;
        happened |= (revents & POLLIN) ? DBUS_WATCH_READABLE : 0;
        happened |= (revents & POLLOUT) ? DBUS_WATCH_WRITABLE : 0;
        happened |= (revents & POLLERR) ? DBUS_WATCH_ERROR : 0;
        happened |= (revents & POLLHUP) ? DBUS_WATCH_HANGUP : 0;
        dbus_watch_handle(watch, happened);
    });
    dbus_watch_set_data(watch, AsData(id), nullptr);
}

void WatchOff(DBusWatch* watch)
{
    if (const intptr_t id = IdOf(dbus_watch_get_data(watch)))
        saverloop::Unwatch(static_cast<int>(id));
    dbus_watch_set_data(watch, nullptr, nullptr);
}

dbus_bool_t AddWatch(DBusWatch* watch, void*)
{
    if (dbus_watch_get_enabled(watch))
        WatchOn(watch);
    return TRUE;
}

void ToggleWatch(DBusWatch* watch, void*)
{
    WatchOff(watch);
    AddWatch(watch, nullptr);
}

void RemoveWatch(DBusWatch* watch, void*) { WatchOff(watch); }

void ArmTimeout(DBusTimeout* timeout)
{
    const int id = static_cast<int>(IdOf(dbus_timeout_get_data(timeout)));
    saverloop::SetTimer(id, dbus_timeout_get_enabled(timeout) ? dbus_timeout_get_interval(timeout) : -1);
}

dbus_bool_t AddTimeout(DBusTimeout* timeout, void*)
{
    // libdbus's timeouts repeat until removed, which the handling may do.
    const int id = saverloop::AddTimer([timeout] {
        ArmTimeout(timeout);
        dbus_timeout_handle(timeout); // a pending call that timed out gets its error reply
    });
    dbus_timeout_set_data(timeout, AsData(id), nullptr);
    ArmTimeout(timeout);
    return TRUE;
}

void ToggleTimeout(DBusTimeout* timeout, void*) { ArmTimeout(timeout); }

void RemoveTimeout(DBusTimeout* timeout, void*)
{
    if (const intptr_t id = IdOf(dbus_timeout_get_data(timeout)))
        saverloop::RemoveTimer(static_cast<int>(id));
    dbus_timeout_set_data(timeout, nullptr, nullptr);
}

// The dispatch status function's data keeps the driver, and libdbus frees it
// when CloseBus takes the function away; a dispatch posted to the loop holds
// it weakly, so one that comes after the connection's end does nothing.
void Drive(DBusConnection* connection, void (*dispatched)(void*), void* data, bool dispatching)
{
    auto* driver = new std::shared_ptr<Driver>(new Driver{connection, dispatched, data, dispatching});
    dbus_connection_set_watch_functions(connection, AddWatch, RemoveWatch, ToggleWatch, nullptr, nullptr);
    dbus_connection_set_timeout_functions(connection, AddTimeout, RemoveTimeout, ToggleTimeout, nullptr, nullptr);
    dbus_connection_set_dispatch_status_function(
        connection, DispatchSoon, driver, [](void* gone) { delete static_cast<std::shared_ptr<Driver>*>(gone); });
    DispatchSoon(connection, dbus_connection_get_dispatch_status(connection), driver);
}

} // namespace

void RunBusOnLoop(DBusConnection* connection, void (*dispatched)(void*), void* data)
{
    Drive(connection, dispatched, data, true);
}

void RunBusIoOnLoop(DBusConnection* connection, void (*waiting)(void*), void* data)
{
    Drive(connection, waiting, data, false);
}
