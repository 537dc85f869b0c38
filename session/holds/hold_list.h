// SPDX-License-Identifier: MIT
// The holds that keep the countdown standing: every inhibitor a program took
// on the session bus, each with the cookie it was given and the bus name that
// took it, and the holds the X server shows (a client suspending its saver, a
// full-screen window), which the watch of the server sets and clears.
#pragma once

#include <string>
#include <vector>

#include "session/hold.h"

class HoldList {
public:
    // Never 0, never one in use, and not reused soon after it is given back.
    uint32_t Add(std::string application, std::string reason, std::string owner);
    // False, and nothing changes, for a cookie that is not held.
    bool Remove(uint32_t cookie);
    // Drops every hold a bus name that left took; how many went.
    int RemoveOwner(const std::string& owner);
    // The X server's holds, replaced whole.
    void SetServerHolds(std::vector<Hold> holds) { server_ = std::move(holds); }

    // The countdown is held: DPMS switched off alone does not.
    bool Held() const;
    std::vector<Hold> All() const;

private:
    std::vector<Hold> bus_;
    std::vector<Hold> server_;
    uint32_t lastCookie_ = 0;
};
