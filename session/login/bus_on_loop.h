// SPDX-License-Identifier: MIT
// A libdbus connection run by the library's one loop: its descriptors and
// timeouts become the loop's watches and timers, and whenever messages wait
// they are dispatched from the loop, so pending calls' replies reach their
// notify functions and signals the connection's filters without anyone
// waiting for either. `dispatched(data)` runs after each round of dispatch.
#pragma once

#include <dbus/dbus.h>

// On the loop's thread, once, before anything is sent.
void RunBusOnLoop(DBusConnection* connection, void (*dispatched)(void* data), void* data);
// Before the connection is closed: every watch and timer goes.
void StopBusOnLoop(DBusConnection* connection);
