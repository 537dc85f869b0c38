// What other X clients ask of the server's saver, seen through the RECORD
// extension (libXtst): a client's ScreenSaverSuspend holds until it resumes
// or its connection closes; ForceScreenSaver reset (`xset s reset`) is
// activity, activate (`xset s activate`) a blank. The server itself exposes
// no one's suspend, and our own listener suspends it too: requests from the
// client whose resource base is ours are left out. Full-screen windows are
// asked for on each tick: every mapped top-level window (the window
// manager's _NET_CLIENT_LIST, else the root's children) whose _NET_WM_STATE
// holds _NET_WM_STATE_FULLSCREEN. Clients that suspended before the watch
// began are not known to it.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <vector>

#include "hold_list.h"

class XHoldWatch {
public:
    // ownBase: the resource base of our listener's connection.
    explicit XHoldWatch(unsigned long ownBase) : ownBase_(ownBase) {}
    ~XHoldWatch();
    XHoldWatch(const XHoldWatch&) = delete;
    XHoldWatch& operator=(const XHoldWatch&) = delete;

    // False without a display or without RECORD; the watch then does nothing.
    bool Open();
    int Fd() const;
    // Takes what came in; sets the flags below.
    void Receive();
    // The server dropped the watch's connections: the display is gone.
    bool Lost() const { return lost_; }
    bool TakeReset();
    bool TakeActivate();
    // The server's holds now; full-screen windows only when asked for.
    std::vector<Hold> Holds(bool fullscreen);

private:
    // One XRecordInterceptData.
    void Intercepted(void* data);
    void Request(unsigned long client, const unsigned char* request, int length);
    void FullscreenWindows(std::vector<Hold>& holds);
    bool Fullscreen(Window window);

    unsigned long ownBase_;
    Display* control_ = nullptr;
    Display* data_ = nullptr;
    std::atomic<bool> lost_{false}; // the server dropped a connection: the watch sees nothing more
    unsigned long context_ = 0;
    int saverOpcode_ = -1;
    std::map<unsigned long, int> suspends_; // resource base -> suspends in force
    bool reset_ = false;
    bool activate_ = false;
};
