// SPDX-License-Identifier: MIT
// SessionBus on libdbus-1, on a private connection driven by the library's
// loop, which nothing on it waits for. Open() finds the bus as libdbus would
// ($DBUS_SESSION_BUS_ADDRESS, else the user's $XDG_RUNTIME_DIR/bus) but never
// starts one: no bus, no cost and no complaint. It asks for orvane's own
// name, and then queues for org.freedesktop.ScreenSaver
// (dbus_name_watch.h); when another orvane owns orvane's name on the bus it
// says so once on stderr and closes.
#pragma once

#include <dbus/dbus.h>

#include <functional>
#include <map>

#include "session/dbus_name_watch.h"
#include "session/session_bus.h"

class DBusSessionBus final : public SessionBus {
public:
    DBusSessionBus() = default;
    ~DBusSessionBus() override { Close(); }
    DBusSessionBus(const DBusSessionBus&) = delete;
    DBusSessionBus& operator=(const DBusSessionBus&) = delete;

    // `waiting` runs on the loop whenever messages wait for Receive().
    bool Open(std::function<void()> waiting);
    void Close();
    // Everything that came in since the last call; closes itself when the bus goes.
    std::vector<BusCall> Receive();
    // What Receive() heard about the saver names' owners since the last call.
    std::vector<NameNews> TakeNameNews() { return names_.TakeNews(); }

    void ReplyEmpty(const BusCall& call) override;
    void ReplyBool(const BusCall& call, bool value) override;
    void ReplyUint(const BusCall& call, uint32_t value) override;
    void ReplyString(const BusCall& call, const std::string& value) override;
    void ReplyStatus(const BusCall& call, bool blanked, int32_t seconds, const std::vector<Hold>& holds,
                     int64_t now) override;
    void ReplyMonitors(const BusCall& call, const std::vector<MonitorArea>& monitors) override;
    void ReplyError(const BusCall& call, const char* name, const std::string& text) override;
    void ReplySettings(const BusCall& call, const std::vector<ShownSetting>& settings) override;
    void AskProcess(const std::string& name) override;
    std::string MachineId() override;
    void ActiveChanged(bool active) override;

private:
    void Send(DBusMessage* message);
    bool Handshake(DBusMessage* message);
    bool ProcessAnswer(DBusMessage* message, BusCall& call);

    DBusConnection* connection_ = nullptr;
    std::function<void()> waiting_;
    dbus_uint32_t helloSerial_ = 0; // while Hello is unanswered
    dbus_uint32_t ownSerial_ = 0;   // while orvane's name is asked for
    DBusNameWatch names_;
    std::map<uint32_t, std::string> asked_; // serial of a GetConnectionUnixProcessID -> the name asked about
};
