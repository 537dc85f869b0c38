// SPDX-License-Identifier: MIT
// What other X clients ask of the server's saver, seen through the RECORD
// extension (libXtst): a client's ScreenSaverSuspend holds until it resumes
// or its connection closes; ForceScreenSaver reset (`xset s reset`) is
// activity, activate (`xset s activate`) a blank. The server's own switches
// hold too, once seen while we run: SetScreenSaver with timeout 0 (`xset s
// off`) until one with any other timeout, and DPMS Disable (`xset -dpms`,
// which keeps the monitors on but leaves the countdown alone) until DPMS
// Enable, each by whichever client; the server keeps them after their client
// has gone, and so do we. A switch already off when we start is the user's
// own and holds nothing. The server itself exposes
// no one's suspend, and we suspend it too, on the library's shared
// connection: requests from the client whose resource base is that
// connection's are left out. The requests come on a connection of their own
// (RECORD's data), the window changes on the shared one. A full-screen window is
// a mapped top-level window (the window manager's _NET_CLIENT_LIST, else the
// root's children) whose _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN; they
// are looked up again only after the server reported a change to that list,
// to a window's state or to its mapping, so an unchanged desktop costs
// nothing. Clients that suspended before the watch began are not known to it.
// A known saver's or locker's full-screen window (saver_windows.h) is no
// full-screen program: it is told apart, never held. The server sends
// what it recorded only when it next writes to some client: a reset is made
// to come at once by an alarm on the server's idle time (which a reset sets
// back to 0); a suspend, which changes nothing the server reports, is asked
// for as the countdown nears its warning and its blank (inhibitor_looks.h).
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>
#include <vector>

#include "session/hold.h"

class XHoldWatch {
public:
    XHoldWatch() = default;
    ~XHoldWatch();
    XHoldWatch(const XHoldWatch&) = delete;
    XHoldWatch& operator=(const XHoldWatch&) = delete;

    // On the loop's thread, as the shared connection's party `client`, with
    // `record` (made by the thread that set the hook; the watch closes it)
    // for RECORD's data. False without RECORD or without `record`; the watch
    // then sees no requests. Full-screen windows are followed only when
    // asked for.
    bool Open(bool followFullscreen, int client, Display* record);
    // The connection to poll for recorded requests; -1 without one.
    int RecordFd() const;
    // Takes what came in; sets the flags below.
    void ReceiveRecorded();
    // The server sends what it recorded only when it next writes to some
    // client: a request that has no reply, on a desktop where nothing else
    // happens, stays with the server. A round trip of ours makes it write.
    void AskForRecorded();
    // One event of the shared connection; true when it can change which
    // windows are full screen.
    bool WindowEvent(const XEvent& event);
    // The server dropped the connections: nothing is said to it any more.
    void Abandon() { lost_ = true; }
    bool TakeReset();
    bool TakeActivate();
    // The server's holds now; full-screen windows only when asked for.
    std::vector<Hold> Holds(bool fullscreen);
    // The known saver or locker (saver_windows.h) whose full-screen window
    // was up at the last look; empty: none. Its window holds nothing.
    const std::string& OtherSaver() const { return otherSaver_; }

private:
    // One XRecordInterceptData.
    void Intercepted(void* data);
    void Request(unsigned long client, const unsigned char* request, int length);
    void RingOnIdleFall();
    void FollowWindows();
    void FindFullscreenWindows();
    bool Fullscreen(Window window);
    std::string WindowProcess(Window window);
    bool Ours(Window window) const { return (window & baseMask_) == ownBase_; }

    unsigned long ownBase_ = 0;
    unsigned long baseMask_ = 0;
    Display* control_ = nullptr; // the shared connection
    Display* data_ = nullptr;
    int client_ = 0;
    bool lost_ = false;
    unsigned long context_ = 0;
    unsigned long idleAlarm_ = 0; // SYNC's, on the shared connection
    int saverOpcode_ = -1;
    int dpmsOpcode_ = -1;
    unsigned long saverOff_ = 0; // the resource base of the client that switched it off; 0: on
    unsigned long dpmsOff_ = 0;
    std::map<unsigned long, int> suspends_; // resource base -> suspends in force
    bool reset_ = false;
    bool activate_ = false;
    bool followFullscreen_ = false;
    Atom clientList_ = None, currentDesktop_ = None, activeWindow_ = None;
    Atom state_ = None, stateFullscreen_ = None, pid_ = None;
    std::string otherSaver_;
    bool windowsChanged_ = true; // the full-screen windows must be looked up again
    std::vector<Hold> fullscreen_;
    std::vector<Window> followed_; // windows whose changes we asked for
};
