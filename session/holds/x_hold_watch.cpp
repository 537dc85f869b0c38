// What other X clients ask of the server's saver, and the full-screen
// windows; see x_hold_watch.h.
#include "x_hold_watch.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/saverproto.h>

#include <atomic>
#include <cstdio>
#include <utility>

namespace {

constexpr int FORCE_RESET = 0; // ForceScreenSaver's mode byte
constexpr int FORCE_ACTIVATE = 1;

// The top-level windows: the window manager's list, else (managed false)
// the root's children.
std::vector<Window> WindowList(Display* display, Atom list, bool& managed)
{
    std::vector<Window> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format,
                           &count, &after, &data) == Success && data && format == 32) {
        auto* ids = reinterpret_cast<unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    managed = type != None;
    if (managed)
        return windows;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &n) && children) {
        windows.assign(children, children + n);
        XFree(children);
    }
    return windows;
}

// Xlib's error handler is one per process: ours passes over the errors of
// the watch's connection (a window that went away between the list and the
// question is only not full screen) and hands every other one on.
std::atomic<Display*> watching{nullptr};
std::atomic<XErrorHandler> previousHandler{nullptr};

int IgnoreOwnErrors(Display* display, XErrorEvent* error)
{
    if (display == watching.load())
        return 0;
    XErrorHandler previous = previousHandler;
    return previous ? previous(display, error) : 0;
}

// Likewise for a lost connection: Xlib's own handler would end the process,
// where losing the watch's connections only ends the watch.
std::atomic<Display*> watchingData{nullptr};
std::atomic<XIOErrorHandler> previousIoHandler{nullptr};

int IgnoreOwnLoss(Display* display)
{
    if (display == watching.load() || display == watchingData.load())
        return 0;
    XIOErrorHandler previous = previousIoHandler;
    return previous ? previous(display) : 0;
}

} // namespace

XHoldWatch::~XHoldWatch()
{
    watching = nullptr;
    watchingData = nullptr;
    // Connections the server dropped are left as they are: closing them
    // would only talk to a server that is gone.
    if (lost_)
        return;
    if (context_) {
        // The data connection's recording ends only once the server has
        // the disable; closing it before would wait for ever.
        XRecordDisableContext(control_, context_);
        XRecordFreeContext(control_, context_);
        XSync(control_, False);
    }
    for (Display* display : {data_, control_})
        if (display)
            XCloseDisplay(display);
}

bool XHoldWatch::Open(bool followFullscreen)
{
    control_ = XOpenDisplay(nullptr);
    data_ = XOpenDisplay(nullptr);
    int major = 0, minor = 0, event = 0, error = 0;
    // Without these Xlib would end the whole process when the server drops
    // one of these connections; the watch stops instead. A connection that
    // could not be made at all means the server is gone already.
    for (Display* display : {control_, data_})
        if (display)
            XSetIOErrorExitHandler(
                display, [](Display*, void* lost) { static_cast<std::atomic<bool>*>(lost)->store(true); }, &lost_);
    if (!control_ || !data_) {
        lost_ = true;
        return false;
    }
    watching = control_;
    watchingData = data_;
    // Xlib keeps the resource base in the field its public header calls private3.
    ownBase_ = reinterpret_cast<_XPrivDisplay>(control_)->private3;
    XIOErrorHandler previousIo = XSetIOErrorHandler(IgnoreOwnLoss);
    if (previousIo != IgnoreOwnLoss)
        previousIoHandler = previousIo;
    XErrorHandler previous = XSetErrorHandler(IgnoreOwnErrors);
    if (previous != IgnoreOwnErrors)
        previousHandler = previous;
    if (followFullscreen)
        FollowWindows();
    if (!XRecordQueryVersion(control_, &major, &minor))
        return false;
    XQueryExtension(control_, ScreenSaverName, &saverOpcode_, &event, &error);
    XRecordRange* range = XRecordAllocRange();
    if (!range)
        return false;
    range->core_requests = {X_ForceScreenSaver, X_ForceScreenSaver};
    if (saverOpcode_ > 0) {
        range->ext_requests.ext_major = {static_cast<unsigned char>(saverOpcode_),
                                         static_cast<unsigned char>(saverOpcode_)};
        range->ext_requests.ext_minor = {X_ScreenSaverSuspend, X_ScreenSaverSuspend};
    }
    range->client_died = True;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, XRecordFromClientSequence, &clients, 1, &range, 1);
    XFree(range);
    XSync(control_, False);
    if (!context_ || !XRecordEnableContextAsync(
                             data_, context_,
                             [](char* self, XRecordInterceptData* data) {
                                 reinterpret_cast<XHoldWatch*>(self)->Intercepted(data);
                             },
                             reinterpret_cast<char*>(this)))
        return false;
    XFlush(data_);
    return true;
}

// Until the first look-up (and after it, while no window manager keeps a
// list) the root's children are followed too.
void XHoldWatch::FollowWindows()
{
    followFullscreen_ = true;
    clientList_ = XInternAtom(control_, "_NET_CLIENT_LIST", False);
    currentDesktop_ = XInternAtom(control_, "_NET_CURRENT_DESKTOP", False);
    activeWindow_ = XInternAtom(control_, "_NET_ACTIVE_WINDOW", False);
    state_ = XInternAtom(control_, "_NET_WM_STATE", False);
    stateFullscreen_ = XInternAtom(control_, "_NET_WM_STATE_FULLSCREEN", False);
    XSelectInput(control_, DefaultRootWindow(control_), PropertyChangeMask | SubstructureNotifyMask);
    XFlush(control_);
}

int XHoldWatch::RecordFd() const { return data_ && !lost_ ? ConnectionNumber(data_) : -1; }

int XHoldWatch::EventFd() const { return followFullscreen_ && !lost_ ? ConnectionNumber(control_) : -1; }

bool XHoldWatch::Queued() const { return followFullscreen_ && !lost_ && XQLength(control_) > 0; }

void XHoldWatch::ReceiveRecorded()
{
    if (context_ && !lost_)
        XRecordProcessReplies(data_);
}

void XHoldWatch::ReceiveEvents()
{
    while (followFullscreen_ && !lost_ && XPending(control_) > 0) {
        XEvent event;
        XNextEvent(control_, &event);
        WindowEvent(event);
    }
}

// What can make a window full screen or end it: the list of windows, the
// desktop shown, a window's state, its mapping. Other properties change
// often (titles, user times) and are let pass.
void XHoldWatch::WindowEvent(const XEvent& event)
{
    switch (event.type) {
    case PropertyNotify: {
        const Atom atom = event.xproperty.atom;
        if (atom == state_ || atom == clientList_ || atom == currentDesktop_ || atom == activeWindow_)
            windowsChanged_ = true;
        break;
    }
    case CreateNotify:
    case DestroyNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
        windowsChanged_ = true;
        break;
    default:
        break;
    }
}

void XHoldWatch::Intercepted(void* intercepted)
{
    auto* data = static_cast<XRecordInterceptData*>(intercepted);
    if (data->category == XRecordClientDied)
        suspends_.erase(data->id_base);
    else if (data->category == XRecordFromClient && data->id_base != ownBase_)
        Request(data->id_base, data->data, static_cast<int>(data->data_len) * 4);
    XRecordFreeData(data);
}

void XHoldWatch::Request(unsigned long client, const unsigned char* request, int length)
{
    if (length < 4)
        return;
    if (request[0] == X_ForceScreenSaver) {
        if (request[1] == FORCE_ACTIVATE)
            activate_ = true;
        else if (request[1] == FORCE_RESET)
            reset_ = true;
        return;
    }
    if (request[0] != saverOpcode_ || request[1] != X_ScreenSaverSuspend || length < 8)
        return;
    // A Bool in 32 bits: any byte set is True, in either byte order.
    const bool suspend = request[4] || request[5] || request[6] || request[7];
    int& count = suspends_[client];
    count = suspend ? count + 1 : count - 1;
    if (count <= 0)
        suspends_.erase(client);
}

bool XHoldWatch::TakeReset() { return std::exchange(reset_, false); }
bool XHoldWatch::TakeActivate() { return std::exchange(activate_, false); }

std::vector<Hold> XHoldWatch::Holds(bool fullscreen)
{
    std::vector<Hold> holds;
    if (lost_)
        return holds;
    char name[64];
    for (const auto& [client, count] : suspends_) {
        std::snprintf(name, sizeof name, "X client 0x%lx", client);
        holds.push_back(Hold{0, "x-suspend", name, "XScreenSaverSuspend", ""});
    }
    if (fullscreen && followFullscreen_) {
        if (windowsChanged_)
            FindFullscreenWindows();
        holds.insert(holds.end(), fullscreen_.begin(), fullscreen_.end());
    }
    return holds;
}

// Each window's changes are asked for before its state is read, so none
// can slip in between.
void XHoldWatch::FindFullscreenWindows()
{
    windowsChanged_ = false;
    fullscreen_.clear();
    bool managed = false;
    const std::vector<Window> windows = WindowList(control_, clientList_, managed);
    XSelectInput(control_, DefaultRootWindow(control_), PropertyChangeMask | (managed ? 0 : SubstructureNotifyMask));
    for (Window window : windows) {
        XSelectInput(control_, window, PropertyChangeMask | StructureNotifyMask);
        if (!Fullscreen(window))
            continue;
        char* title = nullptr;
        XFetchName(control_, window, &title);
        char id[32];
        std::snprintf(id, sizeof id, "window 0x%lx", window);
        fullscreen_.push_back(Hold{0, "fullscreen", title ? title : id, "full-screen window", ""});
        if (title)
            XFree(title);
    }
    XSync(control_, False);
}

bool XHoldWatch::Fullscreen(Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(control_, window, state_, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success && data && format == 32) {
        auto* atoms = reinterpret_cast<unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == stateFullscreen_;
    }
    if (data)
        XFree(data);
    XWindowAttributes attributes;
    return found && XGetWindowAttributes(control_, window, &attributes) && attributes.map_state == IsViewable;
}
