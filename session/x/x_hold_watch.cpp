// SPDX-License-Identifier: MIT
// What other X clients ask of the server's saver, and the full-screen
// windows; see x_hold_watch.h.
#include "x_hold_watch.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/extensions/dpmsconst.h>
#include <X11/extensions/dpmsproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/saverproto.h>
#include <X11/extensions/sync.h>

#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

#include "platform/saver_loop.h"
#include "session/saver_windows.h"

namespace {

constexpr int FORCE_RESET = 0; // ForceScreenSaver's mode byte
constexpr int FORCE_ACTIVATE = 1;
// The alarm rings when the server's idle time falls below this after having
// reached it: a reset after a pause, not every key of a run of typing.
constexpr int IDLE_FALL_MS = 100;

// The server's IDLETIME counter; None without SYNC.
XSyncCounter IdleCounter(Display* display)
{
    int event = 0, error = 0, major = 0, minor = 0, count = 0;
    if (!XSyncQueryExtension(display, &event, &error) || !XSyncInitialize(display, &major, &minor))
        return None;
    XSyncSystemCounter* counters = XSyncListSystemCounters(display, &count);
    XSyncCounter idle = None;
    for (int i = 0; i < count; ++i)
        if (std::strcmp(counters[i].name, "IDLETIME") == 0)
            idle = counters[i].counter;
    if (counters)
        XSyncFreeSystemCounterList(counters);
    return idle;
}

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

// One core request and, when the server has the extension, a span of its
// minor requests.
XRecordRange* RequestRange(unsigned char core, int extension, unsigned char firstMinor, unsigned char lastMinor)
{
    XRecordRange* range = XRecordAllocRange();
    if (!range)
        return nullptr;
    range->core_requests = {core, core};
    if (extension > 0) {
        range->ext_requests.ext_major = {static_cast<unsigned char>(extension), static_cast<unsigned char>(extension)};
        range->ext_requests.ext_minor = {firstMinor, lastMinor};
    }
    return range;
}

} // namespace

XHoldWatch::~XHoldWatch()
{
    // Connections the server dropped are left as they are: closing them
    // would only talk to a server that is gone.
    if (lost_ || !control_)
        return;
    for (Window window : followed_)
        XSelectInput(control_, window, NoEventMask);
    if (idleAlarm_)
        XSyncDestroyAlarm(control_, idleAlarm_);
    if (context_) {
        // The data connection's recording ends only once the server has
        // the disable; closing it before would wait for ever.
        XRecordDisableContext(control_, context_);
        XRecordFreeContext(control_, context_);
        XSync(control_, False);
    }
    if (data_) {
        saverloop::Adopt(nullptr);
        XCloseDisplay(data_);
    }
}

bool XHoldWatch::Open(bool followFullscreen, int client, Display* record)
{
    control_ = saverloop::Connection();
    data_ = record;
    if (data_)
        saverloop::Adopt(data_);
    client_ = client;
    // A recorded request carries its client's resource base, as any XID of
    // that client does under the mask.
    baseMask_ = XRecordIdBaseMask(control_);
    ownBase_ = XAllocID(control_) & baseMask_;
    if (followFullscreen)
        FollowWindows();
    int major = 0, minor = 0, event = 0, error = 0;
    if (!data_ || !XRecordQueryVersion(control_, &major, &minor))
        return false;
    XQueryExtension(control_, ScreenSaverName, &saverOpcode_, &event, &error);
    XQueryExtension(control_, DPMSExtensionName, &dpmsOpcode_, &event, &error);
    XRecordRange* ranges[2] = {RequestRange(X_ForceScreenSaver, saverOpcode_, X_ScreenSaverSuspend,
                                            X_ScreenSaverSuspend),
                               RequestRange(X_SetScreenSaver, dpmsOpcode_, X_DPMSEnable, X_DPMSDisable)};
    if (!ranges[0] || !ranges[1])
        return false;
    ranges[0]->client_died = True;
    XRecordClientSpec clients = XRecordAllClients;
    context_ = XRecordCreateContext(control_, XRecordFromClientSequence, &clients, 1, ranges, 2);
    XFree(ranges[0]);
    XFree(ranges[1]);
    XSync(control_, False);
    if (!context_ || !XRecordEnableContextAsync(
                             data_, context_,
                             [](char* self, XRecordInterceptData* data) {
                                 reinterpret_cast<XHoldWatch*>(self)->Intercepted(data);
                             },
                             reinterpret_cast<char*>(this)))
        return false;
    XFlush(data_);
    RingOnIdleFall();
    return true;
}

// A request that gets no reply (ForceScreenSaver reset from a client that
// then waits) is recorded, but the server sends it on only when it next
// writes to some client. A reset makes its idle time fall, and an alarm on
// that fall is such a write, with the recorded reset in the same flush.
void XHoldWatch::RingOnIdleFall()
{
    const XSyncCounter idle = IdleCounter(control_);
    if (idle == None)
        return;
    XSyncAlarmAttributes alarm{};
    alarm.trigger.counter = idle;
    alarm.trigger.value_type = XSyncAbsolute;
    XSyncIntToValue(&alarm.trigger.wait_value, IDLE_FALL_MS);
    alarm.trigger.test_type = XSyncNegativeTransition;
    XSyncIntToValue(&alarm.delta, 0);
    alarm.events = True;
    idleAlarm_ = XSyncCreateAlarm(
        control_, XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents,
        &alarm);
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
    pid_ = XInternAtom(control_, "_NET_WM_PID", False);
    saverloop::SelectRootInput(client_, PropertyChangeMask | SubstructureNotifyMask);
}

int XHoldWatch::RecordFd() const { return data_ ? ConnectionNumber(data_) : -1; }

void XHoldWatch::ReceiveRecorded()
{
    if (context_)
        XRecordProcessReplies(data_);
}

void XHoldWatch::AskForRecorded()
{
    if (!context_ || lost_)
        return;
    // The first makes the server write our reply, and with it hand what it
    // recorded to the data connection's output; the second makes it send
    // that output on, which it does only at its next round of writes.
    XSync(control_, False);
    XSync(control_, False);
}

// What can make a window full screen or end it: the list of windows, the
// desktop shown, a window's state, its mapping. Other properties change
// often (titles, user times) and are let pass.
bool XHoldWatch::WindowEvent(const XEvent& event)
{
    bool matters = false;
    switch (event.type) {
    case PropertyNotify: {
        const Atom atom = event.xproperty.atom;
        matters = atom == state_ || atom == clientList_ || atom == currentDesktop_ || atom == activeWindow_;
        break;
    }
    case CreateNotify:
    case DestroyNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify: matters = true; break;
    default:
        break;
    }
    matters = matters && followFullscreen_;
    windowsChanged_ |= matters;
    return matters;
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
    if (request[0] == X_SetScreenSaver && length >= 8) {
        // A timeout of 0 is zero in either byte order; -1 (the default) and
        // any other lets the server's saver run again.
        const bool off = request[4] == 0 && request[5] == 0;
        saverOff_ = off ? client : 0;
        return;
    }
    if (request[0] == dpmsOpcode_ && (request[1] == X_DPMSDisable || request[1] == X_DPMSEnable)) {
        dpmsOff_ = request[1] == X_DPMSDisable ? client : 0;
        return;
    }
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
    char name[64];
    for (const auto& [client, count] : suspends_) {
        std::snprintf(name, sizeof name, "X client 0x%lx", client);
        holds.push_back(Hold{0, "x-suspend", name, "XScreenSaverSuspend", ""});
    }
    if (saverOff_) {
        std::snprintf(name, sizeof name, "X client 0x%lx", saverOff_);
        holds.push_back(Hold{0, "x-saver-off", name, "SetScreenSaver timeout 0 (xset s off)", ""});
    }
    if (dpmsOff_) {
        std::snprintf(name, sizeof name, "X client 0x%lx", dpmsOff_);
        holds.push_back(Hold{0, DPMS_OFF_SOURCE, name, "DPMS Disable (xset -dpms)", ""});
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
    otherSaver_.clear();
    bool managed = false;
    const std::vector<Window> windows = WindowList(control_, clientList_, managed);
    saverloop::SelectRootInput(client_, PropertyChangeMask | (managed ? 0 : SubstructureNotifyMask));
    followed_.clear();
    for (Window window : windows) {
        if (Ours(window))
            continue; // the cover: its own events are the cover's
        XSelectInput(control_, window, PropertyChangeMask | StructureNotifyMask);
        followed_.push_back(window);
        if (!Fullscreen(window))
            continue;
        // Another saver's blank or a locker's lock is no film.
        if (std::string program = SaverWindowProgram(control_, window); !program.empty()) {
            otherSaver_ = program;
            continue;
        }
        char* title = nullptr;
        XFetchName(control_, window, &title);
        char id[32];
        std::snprintf(id, sizeof id, "window 0x%lx", window);
        fullscreen_.push_back(
            Hold{0, "fullscreen", title ? title : id, "full-screen window", "", WindowProcess(window)});
        if (title)
            XFree(title);
    }
    XSync(control_, False);
}

// The window's _NET_WM_PID as the kernel names that process, else its
// WM_CLASS instance; empty when it gives neither.
std::string XHoldWatch::WindowProcess(Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(control_, window, pid_, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1) {
        std::ifstream comm("/proc/" + std::to_string(*reinterpret_cast<unsigned long*>(data)) + "/comm");
        std::getline(comm, name);
    }
    if (data)
        XFree(data);
    XClassHint hint{};
    if (name.empty() && XGetClassHint(control_, window, &hint))
        name = hint.res_name ? hint.res_name : "";
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return name;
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
