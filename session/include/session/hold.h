// SPDX-License-Identifier: MIT
// One hold that keeps the countdown standing, as the holds' list keeps it and
// as orvane's status reply carries it.
#pragma once

#include <cstdint>
#include <string>

// DPMS switched off keeps the monitors on; it does not hold the countdown.
constexpr const char* DPMS_OFF_SOURCE = "x-dpms-off";

struct Hold {
    uint32_t cookie = 0; // 0 for the X server's holds, which have none
    std::string source;  // "dbus", "x-suspend", "x-saver-off", "x-dpms-off", "fullscreen",
                         // "logind", "audio"
    std::string application;
    std::string reason;
    std::string owner; // the unique bus name that took it
    // The program behind it, as the bus's credentials or the window's
    // _NET_WM_PID (else its WM_CLASS) name it; empty while unknown.
    std::string process = {};
    int64_t since = 0;    // when it was taken or first seen, steady seconds
    bool ignored = false; // [System] IgnoreHolds names its process: it holds nothing
};
