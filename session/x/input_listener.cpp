// SPDX-License-Identifier: MIT
// The input listener on the library's event loop. Start() selects the raw
// events on the shared connection before it returns, so WinSetHook can answer
// honestly; the loop then hands it every event of the connection, in
// batches, and motion_pace.h decides when to ask the server for the pointer
// position (raw motion carries device units, not positions) and when to stop
// it sending raw motion for a short pause, so a moving pointer costs one
// wake-up and one position query per pause instead of two wake-ups per
// event. The monitors are read again at the end of a batch that told of a
// change, so a pointer in a monitor's corner is judged by the layout of that
// moment.
#include "input_listener.h"

#include <X11/extensions/XInput2.h>
#include <poll.h>

#include <utility>

#include "input_messages.h"
#include "platform/saver_loop.h"
#include "session/corner_dwell.h"
#include "session/display_backend.h"
#include "session/monitor_corners.h"
#include "x_monitors.h"

namespace {

// The hook's fs: the message is being taken from the queue.
constexpr USHORT PM_REMOVE = 0x0001;

// The raw keys and buttons of every master device, and their motion, or none.
void SelectRawEvents(Display* display, bool keys, bool motion)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (keys)
        for (int type : {XI_RawKeyPress, XI_RawKeyRelease, XI_RawButtonPress, XI_RawButtonRelease})
            XISetMask(bits, type);
    if (motion)
        XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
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

bool InputListener::Start(PFNHOOK hook, std::string* why)
{
    if (running_)
        return true;
    Stop();
    hook_ = hook;
    bool attached = false;
    saverloop::Call([&] { attached = Attach(); });
    started_ = attached;
    if (!attached)
        *why = "no X display, or it has no XInput2";
    return attached;
}

void InputListener::Stop()
{
    if (!started_)
        return;
    started_ = false;
    saverloop::Call([this] { Detach(); }, false);
}

bool InputListener::Attach()
{
    Display* display = saverloop::Connection();
    if (!HasXInput2(display, &xiOpcode_))
        return false;
    screenWidth_ = DisplayWidth(display, DefaultScreen(display));
    screenHeight_ = DisplayHeight(display, DefaultScreen(display));
    SelectRawEvents(display, true, true);
    randrEventBase_ = SelectMonitorChanges(display, true);
    monitors_ = ReadMonitors(display, screenWidth_, screenHeight_);
    monitorsStale_ = false;
    client_ = saverloop::AddXClient(
        {[this](XEvent& event) { Event(event); }, [this] { BurstEnd(); }, [this] { Lost(); }});
    saverloop::SelectRootInput(client_, StructureNotifyMask);
    foreground_ = std::make_unique<ForegroundWatch>(display);
    foregroundWatch_ = saverloop::Watch(foreground_->Fd(), POLLPRI, [this](short) {
        foreground_->Refresh();
        if (foreground_->Fd() < 0)
            saverloop::Unwatch(foregroundWatch_);
    });
    paceTimer_ = saverloop::AddTimer([this] { pace_.Due(); });
    pace_.Start();
    StartPointerDwell();
    running_ = true;
    return true;
}

void InputListener::Detach()
{
    if (!running_)
        return;
    running_ = false;
    pace_.Stop();
    saverloop::RemoveTimer(paceTimer_);
    SelectRawEvents(saverloop::Connection(), false, false);
    SelectMonitorChanges(saverloop::Connection(), false);
    saverloop::RemoveXClient(client_);
    saverloop::Unwatch(foregroundWatch_);
    StopPointerDwell(true);
    foreground_.reset();
}

// The loop drops every registration itself.
void InputListener::Lost()
{
    running_ = false;
    pace_.Stop();
    StopPointerDwell(false);
    foreground_.reset();
}

bool InputListener::ScreenSize(int* cx, int* cy) const
{
    if (!running_)
        return false;
    *cx = screenWidth_;
    *cy = screenHeight_;
    return true;
}

void InputListener::Event(XEvent& event)
{
    if (event.type == ConfigureNotify)
        ScreenResized(event.xconfigure);
    else if (MonitorsChanged(event, randrEventBase_))
        monitorsStale_ = true;
    else if (event.xcookie.type == GenericEvent && event.xcookie.extension == xiOpcode_)
        Raw(event.xcookie);
}

// Keys and buttons go at once, after where the pointer got to.
void InputListener::Raw(XGenericEventCookie& cookie)
{
    Display* display = saverloop::Connection();
    if (!XGetEventData(display, &cookie))
        return;
    auto* raw = static_cast<XIRawEvent*>(cookie.data);
    int evtype = raw->evtype, detail = raw->detail;
    auto time = static_cast<ULONG>(raw->time);
    XFreeEventData(display, &cookie);

    QMSG qmsg;
    if (evtype == XI_RawMotion) {
        motionTime_ = time;
        pace_.Motion();
    } else if (KeyOrButtonMessage(evtype, detail, time, &qmsg)) {
        pace_.BeforePress();
        Deliver(qmsg);
    }
}

void InputListener::BurstEnd()
{
    if (std::exchange(monitorsStale_, false))
        monitors_ = ReadMonitors(saverloop::Connection(), screenWidth_, screenHeight_);
    pace_.BatchEnd();
}

void InputListener::SelectMotion(bool on) { SelectRawEvents(saverloop::Connection(), true, on); }

std::optional<RootPoint> InputListener::Pointer()
{
    Display* display = saverloop::Connection();
    Window root, child;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &buttons))
        return std::nullopt;
    return RootPoint{rootX, rootY};
}

// A position looked for at a pause's end carries the last motion's time.
void InputListener::Deliver(RootPoint at)
{
    const RootPoint seen = HookPosition(monitors_, screenWidth_, screenHeight_, at);
    QMSG qmsg = PointerMessage(seen.x, seen.y, screenHeight_, motionTime_);
    DwellPointer(qmsg, screenWidth_, screenHeight_, [this](QMSG& held) { Deliver(held); });
}

void InputListener::Arm(int ms) { saverloop::SetTimer(paceTimer_, ms); }

void InputListener::HoldEvents(int ms) { saverloop::PauseEvents(ms); }

// Without the saver's state the screen counts as dark: motion is never
// deselected then.
bool InputListener::Dark()
{
    saverhost::SaverState state;
    saverhost::PFNSAVERSTATE read = saverState_.load();
    if (!read)
        return true;
    read(&state);
    return state.blanked;
}

// Positions are turned upside down with the new height from now on; the
// watcher moves the corners.
void InputListener::ScreenResized(const XConfigureEvent& event)
{
    if (event.window != DefaultRootWindow(event.display))
        return;
    if (event.width == screenWidth_ && event.height == screenHeight_)
        return;
    screenWidth_ = event.width;
    screenHeight_ = event.height;
    monitorsStale_ = true;
    if (saverhost::PFNSCREENSIZE watcher = sizeWatcher_.load())
        watcher(event.width, event.height);
}

std::vector<MonitorArea> InputListener::Monitors() const { return running_ ? monitors_ : std::vector<MonitorArea>{}; }

// The hook may release itself; what is left of the batch goes nowhere then.
void InputListener::Deliver(QMSG& qmsg)
{
    if (running_)
        hook_.load()(0, &qmsg, PM_REMOVE);
}

// Made at its first use, as the host asks for it when the hook is set.
saverhost::InputSource& XInputSource()
{
    static InputListener listener;
    return listener;
}
