// SPDX-License-Identifier: MIT
// `orvane --blank | --wake | --lock | --inhibit SECONDS | --status [--json]`: the
// verbs that ask the copy of orvane running with the saver, over the session
// bus, through orvane's own name (whoever owns org.freedesktop.ScreenSaver),
// and open no window. The RemoteSaver is
// the bus as the verbs see it: the real one is libdbus-1 (dbus_remote_saver),
// tests install a recording one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/monitor_area.h"

struct RemoteHold {
    std::string source, application, reason;
    std::string process;  // the program behind it; empty when unknown
    uint32_t age = 0;     // seconds since it was taken or first seen
    bool ignored = false; // [System] IgnoreHolds names it: it holds nothing
};

// The copy that owns the name: the X display it watches and its process.
struct RemoteServer {
    std::string display;
    uint32_t pid = 0;
};

struct RemoteStatus {
    bool blanked = false;
    int seconds = -1; // until the blank; -1: never
    std::vector<RemoteHold> holds;
    std::string lock; // how the lock stands; empty without a locker
    bool warning = false; // the warning before the blank runs
    // Where the hook's input comes from ("x11", "wayland, org_kde_kwin_idle");
    // empty from a copy that does not say.
    std::string input;
    // Who owns org.freedesktop.ScreenSaver when it is not this copy
    // ("light-locker (pid 812)", "nobody"); empty while it is.
    std::string screensaverOwner;
    // The other saver or locker whose window darkens the screen; empty: none.
    std::string darkBy;
    // The holds' and corners' additions as (profile key, value); empty from
    // a copy that does not tell them.
    std::vector<std::pair<std::string, std::string>> settings;
    // The power source and the delays on it ("battery: delay 60 s"); empty
    // unless [System] BatteryDelay or BatteryPowerOff is set.
    std::string power;
};

class RemoteSaver {
public:
    virtual ~RemoteSaver() = default;
    // False when no copy of orvane is on the session bus.
    virtual bool Connect() = 0;
    // False when the owner does not say which display it watches (it is not
    // orvane, or it does not answer).
    virtual bool Serving(RemoteServer* server) = 0;
    virtual bool SetActive(bool active) = 0;
    virtual bool Inhibit(const char* application, const char* reason, uint32_t* cookie) = 0;
    virtual bool UnInhibit(uint32_t cookie) = 0;
    // False when it did not answer, or refused (*refusal then says why).
    virtual bool Lock(std::string* refusal) = 0;
    // Status() with the lock's line and the warning (false from a copy that
    // does not tell).
    virtual bool Status(RemoteStatus* status) = 0;
    // The monitors the copy sees; false when it does not answer Monitors()
    // (a copy older than it), and the status goes without them.
    virtual bool Monitors(std::vector<MonitorArea>* monitors) = 0;
    // Until `seconds` have passed or SIGINT/SIGTERM came.
    virtual void Wait(int seconds) = 0;
};

RemoteSaver& BusRemoteSaver();

enum class RemoteVerb { Blank, Wake, Lock, Inhibit, Status };

// Asks only a copy that watches `display` (empty: whichever copy serves the
// bus). Exit status: 0 done, 1 no such copy or no answer.
int RunRemoteVerb(RemoteVerb verb, int seconds, bool json, const std::string& display, RemoteSaver& saver,
                  std::FILE* out, std::FILE* err);
