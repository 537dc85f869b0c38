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

// One method call, or (member empty) a bus name that left the bus.
struct BusCall {
    std::string sender;
    std::string path;
    std::string interface;
    std::string member;
    std::vector<std::string> strings; // the string arguments, in order
    uint32_t number = 0;              // the first uint32 argument
    bool flag = false;                // the first boolean argument
    std::shared_ptr<void> message;    // the backend's own handle, for the reply
};

class SessionBus {
public:
    virtual ~SessionBus() = default;
    virtual void ReplyEmpty(const BusCall& call) = 0;
    virtual void ReplyBool(const BusCall& call, bool value) = 0;
    virtual void ReplyUint(const BusCall& call, uint32_t value) = 0;
    virtual void ReplyString(const BusCall& call, const std::string& value) = 0;
    // blanked, seconds until the blank (-1: never), every hold.
    virtual void ReplyStatus(const BusCall& call, bool blanked, int32_t seconds, const std::vector<Hold>& holds) = 0;
    // Every monitor as (name, x, y, width, height).
    virtual void ReplyMonitors(const BusCall& call, const std::vector<MonitorArea>& monitors) = 0;
    virtual void ReplyError(const BusCall& call, const char* name, const std::string& text) = 0;
    // This machine's D-Bus id; empty when it has none.
    virtual std::string MachineId() = 0;
    // On both object paths.
    virtual void ActiveChanged(bool active) = 0;
};
