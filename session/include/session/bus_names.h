// SPDX-License-Identifier: MIT
// The names both ends of the saver's session-bus service speak: the
// well-known name and its interfaces, the object paths it answers on, and the
// signature of orvane's status reply. The service (dbus_session_bus.cpp) and
// the remote verbs' client (dbus_remote_saver.cpp) read them from here only.
#pragma once

#include <cstdint>
#include <string>

constexpr const char* SCREENSAVER_NAME = "org.freedesktop.ScreenSaver";
// orvane's own well-known name: the remote verbs find the running copy
// through it, whoever owns the freedesktop one.
constexpr const char* ORVANE_NAME = "org.orvane.Saver";
// The names desktops' own savers own beside (or instead of) the freedesktop
// one; whoever owns one of them runs a second saver on the desktop.
constexpr const char* DESKTOP_SAVER_NAMES[] = {"org.mate.ScreenSaver", "org.gnome.ScreenSaver",
                                               "org.cinnamon.ScreenSaver", "org.xfce.ScreenSaver"};
constexpr const char* SCREENSAVER_INTERFACE = "org.freedesktop.ScreenSaver";
// The path the freedesktop name is called on; older programs use the second.
constexpr const char* SCREENSAVER_PATH = "/org/freedesktop/ScreenSaver";
constexpr const char* SCREENSAVER_PATHS[] = {SCREENSAVER_PATH, "/ScreenSaver"};
// orvane's own interface on the same object: Status(), Display(), Input(),
// LockState(), Monitors(), Settings(), Warning() (the warning before the blank
// runs), DarkBy() (the other saver or locker whose window darkens the screen)
// and Power() (the power source and the delays it puts in force) for
// `orvane --status`.
constexpr const char* ORVANE_INTERFACE = "org.orvane.Saver";
// ScreenSaver.Lock's answer when no locker is installed or set; its message
// says which and how to set one.
constexpr const char* LOCK_REFUSED_ERROR = "org.orvane.Saver.Error.NoLocker";
// What every object on the bus is expected to answer, on every path served
// and on the nodes above them (bus_interfaces.h has the XML).
constexpr const char* INTROSPECTABLE_INTERFACE = "org.freedesktop.DBus.Introspectable";
constexpr const char* PEER_INTERFACE = "org.freedesktop.DBus.Peer";
// blanked, seconds until the blank (-1: never), every hold as (source,
// application, reason, process, age in seconds, ignored).
constexpr const char* STATUS_SIGNATURE = "bia(ssssub)";
constexpr const char* STATUS_HOLD_SIGNATURE = "(ssssub)";
// Settings(): the holds' and corners' additions as (profile key, value).
constexpr const char* SETTINGS_SIGNATURE = "a(ss)";
constexpr const char* SETTING_SIGNATURE = "(ss)";
// Monitors(): every monitor as (name, x, y, width, height) in root pixels.
constexpr const char* MONITORS_SIGNATURE = "a(siiii)";
constexpr const char* MONITOR_SIGNATURE = "(siiii)";

// A process's program name (the file name it was started as, else the
// kernel's short name); empty when it cannot be read.
std::string ProcessName(uint32_t pid);
