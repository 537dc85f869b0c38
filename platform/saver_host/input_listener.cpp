// The listener thread. Start() opens the connection and selects the raw
// events before the thread runs, so WinSetHook can answer honestly; the thread
// then blocks in poll() on the X connection, the terminal-switch file and a
// wake-up eventfd, drains each burst of events, and asks the server for the
// pointer position once per run of motion (raw motion carries device units,
// not positions). After a run of motion it leaves the connection alone for a
// short pause, so a moving pointer costs one wake-up and one position query
// per pause instead of two wake-ups per event. Stop() wakes it through the
// eventfd and joins it.
#include "input_listener.h"

#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "input_messages.h"

namespace {

// The hook's fs: the message is being taken from the queue.
constexpr USHORT PM_REMOVE = 0x0001;

// Long enough to take a moving pointer's events in batches, short enough that
// a corner reached in one continuous sweep still blanks within 50 ms. The
// first motion after a rest, and every key and button outside a run of
// motion, still reach the hook at once.
constexpr int MOTION_PAUSE_MS = 45;

// The raw input of every master device, and the root window's size.
void SelectEvents(Display* display)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    for (int type : {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease, XI_RawMotion})
        XISetMask(bits, type);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    XFlush(display);
}

// Raw events arrive since XInput 2.0; announcing 2.2 asks for them to be
// delivered even while another client holds a grab.
bool HasXInput2(Display* display, int* opcode)
{
    int event = 0, error = 0, major = 2, minor = 2;
    return XQueryExtension(display, "XInputExtension", opcode, &event, &error) &&
           XIQueryVersion(display, &major, &minor) == Success && major >= 2;
}

} // namespace

std::atomic<Display*> InputListener::listening_{nullptr};
std::atomic<XIOErrorHandler> InputListener::previousIoError_{nullptr};

// A lost listener connection ends the listener, not the process.
int InputListener::IoError(Display* display)
{
    if (display == listening_.load())
        return 0;
    XIOErrorHandler previous = previousIoError_;
    return previous ? previous(display) : 0;
}

bool InputListener::Start(PFNHOOK hook)
{
    if (thread_.joinable() && !connectionLost_)
        return true;
    Stop();
    if (!Connect())
        return false;
    hook_ = hook;
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

bool InputListener::Stop()
{
    if (!thread_.joinable())
        return false;
    stopping_ = true;
    uint64_t one = 1;
    (void)!write(wakeFd_, &one, sizeof one);
    if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach(); // the process is ending from inside the hook
    else
        thread_.join();
    Disconnect();
    return true;
}

bool InputListener::Connect()
{
    connectionLost_ = false;
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    if (!HasXInput2(display_, &xiOpcode_) || (wakeFd_ = eventfd(0, EFD_CLOEXEC)) < 0) {
        Disconnect();
        return false;
    }
    // Without these Xlib would end the whole process when the server drops
    // this one connection; the listener ends instead.
    XSetIOErrorExitHandler(
        display_, [](Display*, void* lost) { static_cast<std::atomic<bool>*>(lost)->store(true); },
        &connectionLost_);
    listening_ = display_;
    XIOErrorHandler previous = XSetIOErrorHandler(IoError);
    if (previous != IoError)
        previousIoError_ = previous;
    screenWidth_ = DisplayWidth(display_, DefaultScreen(display_));
    screenHeight_ = DisplayHeight(display_, DefaultScreen(display_));
    SelectEvents(display_);
    foreground_ = std::make_unique<ForegroundWatch>(display_);
    return true;
}

void InputListener::Disconnect()
{
    foreground_.reset();
    if (wakeFd_ >= 0)
        close(wakeFd_);
    wakeFd_ = -1;
    listening_ = nullptr;
    // A connection the server dropped is left as it is: closing it would
    // only talk to a server that is gone.
    if (display_ && !connectionLost_)
        XCloseDisplay(display_);
    display_ = nullptr;
}

void InputListener::Run()
{
    pollfd fds[3] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeFd_, POLLIN, 0}, {foreground_->Fd(), POLLPRI, 0}};
    DrainBurst(); // events that came in while Start() was still talking to the server
    while (!stopping_ && !connectionLost_) {
        fds[2].fd = foreground_->Fd();
        if (poll(fds, 3, -1) < 0)
            continue; // EINTR
        if (fds[2].revents)
            foreground_->Refresh();
        if (fds[0].revents && DrainBurst())
            PauseAfterMotion();
    }
}

// Waits out the pause on everything but the X connection: Stop() and a
// terminal switch are still seen at once.
void InputListener::PauseAfterMotion()
{
    pollfd quiet[2] = {{wakeFd_, POLLIN, 0}, {foreground_->Fd(), POLLPRI, 0}};
    if (poll(quiet, 2, MOTION_PAUSE_MS) > 0 && quiet[1].revents)
        foreground_->Refresh();
}

bool InputListener::ScreenSize(int* cx, int* cy) const
{
    if (!thread_.joinable() || connectionLost_)
        return false;
    *cx = screenWidth_;
    *cy = screenHeight_;
    return true;
}

// Reads the connection once and delivers what came; true when the burst held
// pointer motion. Asking only for what is already queued afterwards saves a
// read that would find nothing: poll() says when more arrives.
bool InputListener::DrainBurst()
{
    bool moved = false;
    int queued = XEventsQueued(display_, QueuedAfterReading);
    while (queued > 0 && !connectionLost_) {
        moved |= DeliverQueued(queued);
        // A position query may have queued events while it waited for its reply.
        queued = XEventsQueued(display_, QueuedAlready);
    }
    return moved;
}

// Delivers the first count queued events in order, with one position for
// each run of motion; true when there was motion.
bool InputListener::DeliverQueued(int count)
{
    bool moved = false;
    bool motionPending = false;
    ULONG motionTime = 0;
    for (; count > 0 && !connectionLost_; --count) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ConfigureNotify) {
            ScreenResized(event.xconfigure);
            continue;
        }
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xiOpcode_ || !XGetEventData(display_, cookie))
            continue;
        auto* raw = static_cast<XIRawEvent*>(cookie->data);
        int evtype = raw->evtype, detail = raw->detail;
        auto time = static_cast<ULONG>(raw->time);
        XFreeEventData(display_, cookie);

        QMSG qmsg;
        if (evtype == XI_RawMotion) {
            motionPending = moved = true;
            motionTime = time;
        } else if (KeyOrButtonMessage(evtype, detail, time, &qmsg)) {
            // Keep the order: the pointer got where it is before this press.
            if (motionPending)
                DeliverPointer(motionTime);
            motionPending = false;
            Deliver(qmsg);
        }
    }
    if (motionPending)
        DeliverPointer(motionTime);
    return moved;
}

void InputListener::DeliverPointer(ULONG time)
{
    Window root, child;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return; // the pointer is on another screen of this display
    QMSG qmsg = PointerMessage(rootX, rootY, screenHeight_, time);
    Deliver(qmsg);
}

// Positions are turned upside down with the new height from now on; the
// watcher moves the corners.
void InputListener::ScreenResized(const XConfigureEvent& event)
{
    if (event.window != DefaultRootWindow(display_))
        return;
    if (event.width == screenWidth_ && event.height == screenHeight_)
        return;
    screenWidth_ = event.width;
    screenHeight_ = event.height;
    if (saverhost::PFNSCREENSIZE watcher = sizeWatcher_.load())
        watcher(event.width, event.height);
}

void InputListener::Deliver(QMSG& qmsg) { hook_.load()(0, &qmsg, PM_REMOVE); }
