// SPDX-License-Identifier: MIT
// Which locker a lock runs. An X session takes [System] LockCommand, a
// Wayland session [System] WaylandLockCommand: an X locker's grab binds only
// XWayland's clients there, so native windows and the compositor's own
// bindings would still get every key. Left empty, the first installed of a
// short list that suits the session is used; with none, a lock is refused
// and the reason says how to set one, so a plain blank is never taken for a
// lock.
#pragma once

#include <functional>
#include <string>

struct LockerChoice {
    std::string command; // empty: no locker, the lock is refused
    std::string refusal; // why there is none, in the user's terms
    std::string wrong;   // a setting that names an X locker in a Wayland session
    // A setting names a locker: the screen also locks by itself (LockAfter,
    // before sleep). The default locker serves only the locks asked for, so
    // installing one never makes every blank a lock.
    bool named = false;
};

// `installed` says whether a command's first word can be run.
LockerChoice ChooseLocker(bool wayland, const std::string& lockCommand, const std::string& waylandLockCommand,
                          const std::function<bool(const std::string&)>& installed);
// The program a command runs, past `env`, its options and assignments, and
// `exec`: "i3lock" for "env -u WAYLAND_DISPLAY /usr/bin/i3lock -n".
std::string LockerProgram(const std::string& command);
