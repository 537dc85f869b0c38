// SPDX-License-Identifier: MIT
// LoginSession on libdbus-1: a private connection to the system bus
// ($DBUS_SYSTEM_BUS_ADDRESS, else the standard socket) and the caller's own
// session ($XDG_SESSION_ID, else the session of this process). Calls are
// made only from the library's loop. When the bus or logind is missing it
// stays closed and silent; when the bus goes it closes, and the next call
// tries again.
#pragma once

#include <dbus/dbus.h>

#include "session/login_session.h"

class LogindSession final : public LoginSession {
public:
    LogindSession() = default;
    ~LogindSession() override { Close(); }
    LogindSession(const LogindSession&) = delete;
    LogindSession& operator=(const LogindSession&) = delete;

    void SetIdleHint(bool idle) override;
    std::vector<Hold> IdleInhibitors() override;

private:
    bool Open();
    void Close();
    DBusMessage* Ask(DBusMessage* call);

    DBusConnection* connection_ = nullptr;
    std::string session_; // the session's object path
};
