// SPDX-License-Identifier: MIT
// The names both ends of the saver's session-bus service speak: the
// well-known name and its interfaces, the object paths it answers on, and the
// signature of orvane's status reply. The service (dbus_session_bus.cpp) and
// the remote verbs' client (dbus_remote_saver.cpp) read them from here only.
#pragma once

#include <string>

constexpr const char* SCREENSAVER_NAME = "org.freedesktop.ScreenSaver";
constexpr const char* SCREENSAVER_INTERFACE = "org.freedesktop.ScreenSaver";
// The path the freedesktop name is called on; older programs use the second.
constexpr const char* SCREENSAVER_PATH = "/org/freedesktop/ScreenSaver";
constexpr const char* SCREENSAVER_PATHS[] = {SCREENSAVER_PATH, "/ScreenSaver"};
// orvane's own interface on the same object: Status(), Display(), Input(),
// LockState(), Monitors() and Warning() (the warning before the blank runs)
// for `orvane --status`.
constexpr const char* ORVANE_INTERFACE = "org.orvane.Saver";
// ScreenSaver.Lock's answer when no locker is installed or set; its message
// says which and how to set one.
constexpr const char* LOCK_REFUSED_ERROR = "org.orvane.Saver.Error.NoLocker";
// What every object on the bus is expected to answer, on every path served
// and on the nodes above them (bus_interfaces.h has the XML).
constexpr const char* INTROSPECTABLE_INTERFACE = "org.freedesktop.DBus.Introspectable";
constexpr const char* PEER_INTERFACE = "org.freedesktop.DBus.Peer";
// blanked, seconds until the blank (-1: never), every hold as (source,
// application, reason).
constexpr const char* STATUS_SIGNATURE = "bia(sss)";
constexpr const char* STATUS_HOLD_SIGNATURE = "(sss)";
// Monitors(): every monitor as (name, x, y, width, height) in root pixels.
constexpr const char* MONITORS_SIGNATURE = "a(siiii)";
constexpr const char* MONITOR_SIGNATURE = "(siiii)";

// The session bus's address as libdbus finds it ($DBUS_SESSION_BUS_ADDRESS,
// else a socket at $XDG_RUNTIME_DIR/bus); empty when there is none. libdbus
// alone would fall back to autolaunch, which starts a bus daemon: neither end
// ever starts one.
std::string SessionBusAddress();
