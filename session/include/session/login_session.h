// SPDX-License-Identifier: MIT
// The login session as logind keeps it on the system bus, as the holds see
// it: told when the screen goes dark or lit (its idle hint, which logind's
// IdleAction= and `loginctl` read) and while a locker runs (its locked
// hint), asked for the idle inhibitors other programs took
// (`systemd-inhibit --what=idle`), and holding sleep back until the screen
// is locked. The real one is logind_session.h; with no system bus or no
// logind it does nothing.
#pragma once

#include <string>
#include <vector>

#include "session/hold.h"

constexpr const char* LOGIND_SOURCE = "logind";

class LoginSession {
public:
    virtual ~LoginSession() = default;
    virtual void SetIdleHint(bool idle) = 0;
    virtual void SetLockedHint(bool locked) = 0;
    // Takes logind's delay of the coming sleep (true), or gives it back.
    virtual void DelaySleep(bool delay) = 0;
    // Asks for the inhibitors; the answer comes as LoginNews::Inhibitors.
    virtual void AskIdleInhibitors() = 0;
    // Every inhibitor of idle in block mode, as holds of LOGIND_SOURCE, as
    // last answered.
    virtual std::vector<Hold> IdleInhibitors() = 0;
};

// An inhibitor that keeps the session from going idle: "idle" among the
// colon-separated things it inhibits, and the mode "block" (a "delay"
// inhibitor only postpones, and idle has none).
bool InhibitsIdle(const std::string& what, const std::string& mode);

// What logind says to the session: Lock and Unlock for it, sleep coming
// (PrepareForSleep true) and over, and the answer to AskIdleInhibitors.
enum class LoginNews { Lock, Unlock, SleepComing, SleepOver, Inhibitors };
