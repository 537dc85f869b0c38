// SPDX-License-Identifier: MIT
// What the session bus may ask of the lock: a lock now
// (org.freedesktop.ScreenSaver.Lock, `orvane --lock`), refused with the
// reason when there is no locker, how it stands, in a line for
// `orvane --status`, and whether a lock holds the screen covered (it is dark
// then, whatever input came). The real one is the session's (desktop_session.cpp,
// screen_lock.h); tests record.
#pragma once

#include <string>

class LockControl {
public:
    virtual ~LockControl() = default;
    // Empty: locking; else why it is refused.
    virtual std::string Lock() = 0;
    virtual std::string State() = 0;
    virtual bool Held() = 0;
};
