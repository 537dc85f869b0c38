// SPDX-License-Identifier: MIT
// The holds that keep the countdown standing: every inhibitor a program took
// on the session bus, each with the cookie it was given and the bus name that
// took it, and the holds the X server shows (a client suspending its saver, a
// full-screen window), which the watch of the server sets and clears.
#pragma once

#include <string>
#include <vector>

#include "session/hold.h"

// "steam, mpv" (commas, spaces or both between them) as the names it lists.
std::vector<std::string> ProcessNames(const std::string& text);

class HoldList {
public:
    // [System] IgnoreHolds: the process names whose holds hold nothing,
    // matched without case and, as the kernel cuts a process name, on the
    // first 15 characters. With none, no hold waits for its process.
    void SetIgnored(std::vector<std::string> names) { ignored_ = std::move(names); }
    bool Ignoring() const { return !ignored_.empty(); }
    // Never 0, never one in use, and not reused soon after it is given back.
    // `now` in steady seconds; while `asking`, the hold waits for its
    // process (SetProcess) and holds nothing yet.
    uint32_t Add(std::string application, std::string reason, std::string owner, int64_t now = 0, bool asking = false);
    // The bus told the process behind `owner` (empty: it could not say).
    void SetProcess(const std::string& owner, const std::string& process);
    // The process behind `owner` is known or already being asked for.
    bool Asked(const std::string& owner) const;
    // False, and nothing changes, for a cookie that is not held.
    bool Remove(uint32_t cookie);
    // Drops every hold a bus name that left took; how many went.
    int RemoveOwner(const std::string& owner);
    // The X server's holds, replaced whole; one seen before keeps its age.
    void SetServerHolds(std::vector<Hold> holds, int64_t now = 0);
    // [System] MaxHoldSeconds: the bus holds older than `seconds` end, and
    // are returned; none while `seconds` is 0 or less.
    std::vector<Hold> EndOlderThan(int seconds, int64_t now);

    // The countdown is held: DPMS switched off alone does not, nor an
    // ignored hold, nor one whose process is still being asked for.
    bool Held() const;
    // Every hold, each marked ignored or not.
    std::vector<Hold> All() const;

private:
    bool Ignored(const Hold& hold) const;

    std::vector<std::string> ignored_;
    std::vector<std::string> asking_; // owners whose process the bus has yet to tell
    std::vector<Hold> bus_;
    std::vector<Hold> server_;
    uint32_t lastCookie_ = 0;
};
