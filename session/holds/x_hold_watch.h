// What other X clients ask of the server's saver, seen through the RECORD
// extension (libXtst): a client's ScreenSaverSuspend holds until it resumes
// or its connection closes; ForceScreenSaver reset (`xset s reset`) is
// activity, activate (`xset s activate`) a blank. The server itself exposes
// no one's suspend, and we suspend it too, on the watch's own connection:
// requests from the client whose resource base is that connection's are left
// out. A full-screen window is
// a mapped top-level window (the window manager's _NET_CLIENT_LIST, else the
// root's children) whose _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN; they
// are looked up again only after the server reported a change to that list,
// to a window's state or to its mapping, so an unchanged desktop costs
// nothing. Clients that suspended before the watch began are not known to it.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <map>
#include <vector>

#include "hold_list.h"

class XHoldWatch {
public:
    XHoldWatch() = default;
    ~XHoldWatch();
    XHoldWatch(const XHoldWatch&) = delete;
    XHoldWatch& operator=(const XHoldWatch&) = delete;

    // False without a display or without RECORD; the watch then does nothing.
    // Full-screen windows are followed only when asked for.
    bool Open(bool followFullscreen);
    // The connection the window changes come on; nullptr while not open.
    Display* Connection() const { return control_; }
    // The connections to poll: recorded requests, and the window changes.
    int RecordFd() const;
    int EventFd() const;
    // Takes what came in; sets the flags below.
    void ReceiveRecorded();
    void ReceiveEvents();
    // Window changes already read from the connection but not yet taken:
    // poll() would not see them.
    bool Queued() const;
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
    void FollowWindows();
    void WindowEvent(const XEvent& event);
    void FindFullscreenWindows();
    bool Fullscreen(Window window);

    unsigned long ownBase_ = 0;
    Display* control_ = nullptr;
    Display* data_ = nullptr;
    std::atomic<bool> lost_{false}; // the server dropped a connection: the watch sees nothing more
    unsigned long context_ = 0;
    int saverOpcode_ = -1;
    std::map<unsigned long, int> suspends_; // resource base -> suspends in force
    bool reset_ = false;
    bool activate_ = false;
    bool followFullscreen_ = false;
    Atom clientList_ = None, currentDesktop_ = None, activeWindow_ = None;
    Atom state_ = None, stateFullscreen_ = None;
    bool windowsChanged_ = true; // the full-screen windows must be looked up again
    std::vector<Hold> fullscreen_;
};
