// SPDX-License-Identifier: MIT
// LoginSession on libdbus-1: a private connection to the system bus
// ($DBUS_SYSTEM_BUS_ADDRESS, else the standard socket) and the caller's own
// session ($XDG_SESSION_ID, else the session of this process). Calls are
// made only from the library's loop, which watches Fd() for logind's
// signals: only those sent by the owner of org.freedesktop.login1 count.
// When the bus or logind is missing it stays closed and silent; when the bus
// goes it closes, and the next call tries again.
#pragma once

#include <dbus/dbus.h>

#include "session/login_session.h"

class LogindSession final : public LoginSession {
public:
    LogindSession() = default;
    ~LogindSession() override { Close(); }
    LogindSession(const LogindSession&) = delete;
    LogindSession& operator=(const LogindSession&) = delete;

    // True once connected to logind and the session is known.
    bool Open();
    // -1 while closed.
    int Fd() const;
    // What logind said since the last call; closes when the bus goes.
    std::vector<LoginNews> Receive();

    void SetIdleHint(bool idle) override;
    void SetLockedHint(bool locked) override;
    void DelaySleep(bool delay) override;
    std::vector<Hold> IdleInhibitors() override;

private:
    void Close();
    DBusMessage* Ask(DBusMessage* call);
    void Tell(const char* member, bool value);
    bool FromLogind(DBusMessage* message);
    std::string LogindOwner();

    DBusConnection* connection_ = nullptr;
    std::string session_; // the session's object path
    std::string owner_;   // logind's unique name
    int sleepDelay_ = -1; // the delay inhibitor's descriptor
};
