// SPDX-License-Identifier: MIT
// LoginSession on libdbus-1: a private connection to the system bus
// ($DBUS_SYSTEM_BUS_ADDRESS, else the standard socket) and the caller's own
// session ($XDG_SESSION_ID, else the session of this process). It runs on
// the library's loop and never waits there: every call is sent with its
// reply pending and handled when the reply comes (or its time runs out), so
// a slow or stuck logind never holds up input, the cover or a key. Hints
// set while the session is looked up are told once it is known. Only signals sent by
// the owner of org.freedesktop.login1 count; the owner is followed as the bus
// says it changes. When the bus or logind is missing it stays closed and
// silent; when the bus goes it closes, and the next call tries again.
#pragma once

#include <dbus/dbus.h>

#include <functional>
#include <optional>

#include "session/login_session.h"

class LogindSession final : public LoginSession {
public:
    // `news` runs on the loop whenever Receive() has something.
    explicit LogindSession(std::function<void()> news) : news_(std::move(news)) {}
    ~LogindSession() override { Close(); }
    LogindSession(const LogindSession&) = delete;
    LogindSession& operator=(const LogindSession&) = delete;

    // Connects, and asks for the session; true while connected.
    bool Open();
    // What logind said since the last call.
    std::vector<LoginNews> Receive();

    void SetIdleHint(bool idle) override;
    void SetLockedHint(bool locked) override;
    void DelaySleep(bool delay) override;
    void AskIdleInhibitors() override;
    std::vector<Hold> IdleInhibitors() override { return inhibitors_; }

private:
    using Answer = void (LogindSession::*)(DBusMessage* reply);
    static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* session);
    static void Dispatched(void* session);

    void Close();
    void Ask(DBusMessage* call, Answer answer);
    void Tell(const char* member, bool value);
    void Heard(DBusMessage* signal);
    void Judge(DBusMessage* signal);
    void JudgeWaiting();
    void Greeted(DBusMessage* reply);
    void SessionFound(DBusMessage* reply);
    void OwnerFound(DBusMessage* reply);
    void DelayGiven(DBusMessage* reply);
    void InhibitorsListed(DBusMessage* reply);

    const std::function<void()> news_;
    DBusConnection* connection_ = nullptr;
    std::string session_;               // the session's object path
    std::optional<std::string> owner_;  // logind's unique name ("" while none), once known
    std::vector<DBusMessage*> waiting_; // signals that came before both were known
    std::vector<LoginNews> heard_;
    bool closeSoon_ = false;       // the bus went, or there is no session of ours
    std::optional<bool> idleHint_; // set while the session was looked up
    std::optional<bool> lockedHint_;
    bool delayWanted_ = false;
    bool delayAsked_ = false;
    int sleepDelay_ = -1; // the delay inhibitor's descriptor
    bool listing_ = false;
    std::vector<Hold> inhibitors_; // as last answered
};
