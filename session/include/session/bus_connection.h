// SPDX-License-Identifier: MIT
// One private libdbus connection to the session or the system bus, made the
// same way by every client here: the bus found where it already runs (never
// one started for us), a connection of its own that never ends the process
// when the bus goes, match rules added without waiting, and calls whose
// answers come back through a callback from the loop's dispatch. Only the
// command line, which runs no loop, waits for a bus (RegisterNow, CallNow).
#pragma once

#include <dbus/dbus.h>

#include <functional>
#include <string>

enum class BusKind { Session, System };

// $DBUS_SESSION_BUS_ADDRESS, else a socket at $XDG_RUNTIME_DIR/bus; or
// $DBUS_SYSTEM_BUS_ADDRESS, else the standard system socket where it is one;
// empty when there is none. libdbus alone would autolaunch a session bus.
std::string BusAddress(BusKind kind);

// Not yet registered (no Hello sent); nullptr when there is no bus to reach.
DBusConnection* OpenBus(BusKind kind, DBusError* error = nullptr);
// Hello, waited for.
bool RegisterNow(DBusConnection* connection, DBusError* error = nullptr);
// Hello's answer made the connection's own unique name; false for an error.
bool TakeUniqueName(DBusConnection* connection, DBusMessage* helloReply);
// A method of the bus daemon itself (Hello, GetNameOwner, ...).
DBusMessage* BusDaemonCall(const char* member);
// Not waited for: a rule the daemon refuses comes back as an error nobody reads.
void AddMatch(DBusConnection* connection, const char* rule);
// Asks the bus daemon's `member` about one bus name (GetConnectionCredentials
// ...), or RequestName for it with `flags`, without waiting: the answer comes
// in with the rest, its reply serial the one returned; 0 when not sent.
dbus_uint32_t AskAboutName(DBusConnection* connection, const char* member, const char* name);
dbus_uint32_t AskForName(DBusConnection* connection, const char* name, dbus_uint32_t flags);

// Sends `call` (taken, may be nullptr) and returns at once; answer runs from
// the dispatch with the reply, or with the error libdbus makes when the time
// runs out or the bus goes. False when it was not sent.
using BusAnswer = std::function<void(DBusMessage* reply)>;
bool CallSoon(DBusConnection* connection, DBusMessage* call, int timeoutMs, BusAnswer answer);
// Sends `call` (taken) and waits for its answer; nullptr for an error.
DBusMessage* CallNow(DBusConnection* connection, DBusMessage* call, int timeoutMs, DBusError* error = nullptr);

// The calls still waited for are dropped unanswered, what was sent is
// written, the connection leaves the loop and closes. nullptr is allowed.
void CloseBus(DBusConnection* connection);

// bus_on_loop.cpp: on the library's loop's thread, once, before anything is
// sent: the connection's descriptors and timeouts become the loop's watches
// and timers, and messages that wait are dispatched from the loop, so
// replies reach CallSoon's answers and signals the connection's filters
// without anyone waiting. `dispatched(data)` runs after each round of
// dispatch; never after CloseBus.
void RunBusOnLoop(DBusConnection* connection, void (*dispatched)(void* data), void* data);
// The same, but what comes in is left for the owner to pop: `waiting(data)`
// runs on the loop whenever messages wait, so that the owner answers every
// one itself (libdbus's dispatch would answer Peer for it). Its calls'
// replies come in with the rest.
void RunBusIoOnLoop(DBusConnection* connection, void (*waiting)(void* data), void* data);
