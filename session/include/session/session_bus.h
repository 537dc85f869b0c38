// SPDX-License-Identifier: MIT
// The session bus as the screen saver service sees it: method calls in, with
// their arguments already read, replies and the ActiveChanged signal out. The
// real backend (dbus_session_bus.cpp) is libdbus-1; tests record the replies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/monitor_area.h"
#include "session/hold.h"

// One method call, or (member empty) a bus name that left the bus, or
// (processTold) the bus's answer to AskProcess for `sender`.
struct BusCall {
    std::string sender;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<std::string> strings; // the string arguments, in order
    uint32_t number = 0;              // the first uint32 argument
    bool flag = false;                // the first boolean argument
    std::shared_ptr<void> message;    // the backend's own handle, for the reply
    bool processTold = false;
    std::string process; // the name of the process behind `sender`; empty when the bus could not say
};

// One of the additions' settings as --status shows it: its profile key and value.
struct ShownSetting {
    std::string key, value;
};

class SessionBus {
public:
    virtual ~SessionBus() = default;
    virtual void ReplyEmpty(const BusCall& call) = 0;
    virtual void ReplyBool(const BusCall& call, bool value) = 0;
    virtual void ReplyUint(const BusCall& call, uint32_t value) = 0;
    virtual void ReplyString(const BusCall& call, const std::string& value) = 0;
    // blanked, seconds until the blank (-1: never), every hold with its age
    // at `now` (steady seconds).
    virtual void ReplyStatus(const BusCall& call, bool blanked, int32_t seconds, const std::vector<Hold>& holds,
                             int64_t now) = 0;
    // Every monitor as (name, x, y, width, height).
    virtual void ReplyMonitors(const BusCall& call, const std::vector<MonitorArea>& monitors) = 0;
    virtual void ReplyError(const BusCall& call, const char* name, const std::string& text) = 0;
    virtual void ReplySettings(const BusCall& call, const std::vector<ShownSetting>& settings) = 0;
    // Asks the bus, without waiting, which process `name` is; the answer
    // comes later as a BusCall with processTold.
    virtual void AskProcess(const std::string& name) = 0;
    // This machine's D-Bus id; empty when it has none.
    virtual std::string MachineId() = 0;
    // On both object paths.
    virtual void ActiveChanged(bool active) = 0;
};
