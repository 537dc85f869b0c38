// SPDX-License-Identifier: MIT
// The X screen as the monitor of the emulated adapter that drives it. While
// that adapter's picture is dark, a black override-redirect window with an
// invisible pointer covers the whole root window (every monitor) and is raised
// again whenever something covers it (under a lock, anything but the
// locker's windows: session/cover_lock.h); when the picture comes back the
// window goes and the screen shows what it showed before. The window belongs to the
// library's shared X connection, so the server removes it when the process
// ends, however it ends: a crash never leaves the screen dark.
//
// Every Xlib call is made on the library's loop (platform/saver_loop.h): the
// rest of the process (the countdown on the program's thread, the hook's
// restore) only sets the wanted state and posts a look at it. The loop also
// switches the monitors off once the screen has been dark long enough
// (power_schedule.h). The session's display back end gives the monitors'
// power and may add a cover of its own (session/display_backend.h).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "locker_mirror.h"
#include "locker_windows.h"
#include "platform/port_bus.h"
#include "platform/saver_loop.h"
#include "power_schedule.h"
#include "session/cover_lock.h"
#include "session/desktop_session.h"
#include "session/display_backend.h"
#include "session/saver_windows.h"
#include "session/screen_dark.h"

namespace {

std::atomic<bool> wantDark{false};
std::atomic<void (*)()> darkWatcher{nullptr};

// The loop's own. No cover yet (or the display was lost): cover is None.
Display* display = nullptr;
Window root = None;
Window cover = None;
unsigned width = 0;
unsigned height = 0;
bool shown = false;
bool lockHeld = false;
void (*lockerShown)() = nullptr;
pid_t lockerPid = -1;
bool lockerUp = false;     // its window stood over the cover, with the keyboard
bool grabbedAway = false;  // a grab took the keyboard from the cover's focus
bool adopted = false;      // the locker is one a copy that ended left running
bool inputTaken = false;   // the cover holds the grabs
Window focusBefore = None; // given back when the lock ends
// Under a lock: a black window in the compositing overlay, which stands above
// every window, override-redirect ones too, so none can show even for the
// moment before the cover rises again (nor for a frame of a compositor that
// leaves it whole, see Shield). Once the locker is up its windows show
// inside it (locker_mirror.h).
Window overlay = None;
Window shield = None;
// These and the power outlive a program's exit (desktop_session.cpp).
std::vector<Window>& lockerWindows = *new std::vector<Window>; // the locker's over the cover, bottom to top
std::unordered_map<Window, bool>& lockers = *new std::unordered_map<Window, bool>; // each window seen under this locker
int client = 0;
int powerTimer = 0;
std::unique_ptr<DisplayPower>& power = *new std::unique_ptr<DisplayPower>;
std::unique_ptr<PowerSchedule>& schedule = *new std::unique_ptr<PowerSchedule>;
int powerOffSeconds = -1; // -1: as the profile says
// Until the session chooses, X's: an X server is always there.
const DisplayBackend* backend = &XBackend();

// Asks a compositing manager to leave the cover out of its composition and
// let it reach the screen directly, as a full-screen game's window.
void BypassCompositor()
{
    long bypass = 1;
    XChangeProperty(display, cover, XInternAtom(display, "_NET_WM_BYPASS_COMPOSITOR", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&bypass), 1);
}

Cursor InvisibleCursor()
{
    char noBits[1] = {0};
    Pixmap empty = XCreateBitmapFromData(display, root, noBits, 1, 1);
    XColor black{};
    Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    return cursor;
}

// The cover comes up on top, or right beneath another saver's window.
void MapBeneathOtherSavers()
{
    const Window other = SaverWindowAbove(display, None);
    if (other == None) {
        XMapRaised(display, cover);
        return;
    }
    XWindowChanges beneath{};
    beneath.sibling = other;
    beneath.stack_mode = Below;
    XConfigureWindow(display, cover, CWSibling | CWStackMode, &beneath);
    XMapWindow(display, cover);
}

// A window that shows something: mapped with its parents, and not input-only.
bool Drawn(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        attributes.c_class == InputOutput;
}

// The drawn windows above the cover, bottom to top: the locker's, and
// whether any other client's stands there.
struct OverCover {
    std::vector<Window> lockers;
    bool strangers = false;
};

// Asked of the server once a window: the answer to a stranger that rises
// again and again is then a request, with no round trip before it.
bool Lockers(Window window)
{
    if (lockerPid <= 0)
        return false;
    auto [known, added] = lockers.try_emplace(window, false);
    if (added)
        known->second = ProcessOf(WindowProcess(display, window), lockerPid);
    return known->second;
}

OverCover WindowsAbove()
{
    OverCover above;
    Window rootReturn = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return {{}, true};
    bool past = false;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == cover)
            past = true;
        else if (!past || children[i] == overlay || !Drawn(children[i]))
            continue;
        else if (Lockers(children[i]))
            above.lockers.push_back(children[i]);
        else
            above.strangers = true;
    }
    if (children)
        XFree(children);
    above.strangers |= !past;
    return above;
}

bool Composited()
{
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

void Shield(bool on)
{
    if (on == (shield != None))
        return;
    if (!on) {
        StopMirroring();
        XDestroyWindow(display, shield);
        XCompositeReleaseOverlayWindow(display, root);
        shield = overlay = None;
        return;
    }
    // Under a compositing manager the overlay is shared with it: one that
    // paints with OpenGL is clipped by the shield, while one that paints the
    // overlay through X Render including its children (picom's xrender)
    // paints over it, and the cover, raised again over what rises, is then
    // what holds.
    int event = 0, error = 0;
    if (!XCompositeQueryExtension(display, &event, &error))
        return;
    overlay = XCompositeGetOverlayWindow(display, root);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    attributes.cursor = InvisibleCursor();
    attributes.event_mask = ExposureMask; // the mirror shows the locker again
    shield = XCreateWindow(display, overlay, 0, 0, width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixel | CWCursor | CWEventMask, &attributes);
    XFreeCursor(display, attributes.cursor);
    XStoreName(display, shield, "tessmir shield");
    XMapWindow(display, shield);
}

// The locker's drawn windows among `parent`'s children, up to `until`.
void LockerChildren(Window parent, Window until, std::vector<Window>& found)
{
    Window rootReturn = None, parentReturn = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &rootReturn, &parentReturn, &children, &count))
        return;
    for (unsigned i = 0; i < count && children[i] != until; ++i)
        if (Drawn(children[i]) && Lockers(children[i]))
            found.push_back(children[i]);
    if (children)
        XFree(children);
}

// Until it is up, the locker's windows are looked for beneath the cover too:
// an adopted locker's were up before this cover, and a new one's may have
// been made before the cover last rose over another program's window.
void FindLockerBeneath(OverCover& above)
{
    std::vector<Window> below;
    LockerChildren(root, cover, below);
    if (!below.empty()) {
        above.lockers.insert(above.lockers.begin(), below.begin(), below.end());
        above.strangers = true; // the cover rises, then the locker's windows over it
    }
}

// An adopted locker's grab was taken before the cover looked: the cover
// asks the server for it.
void FindAdoptedGrab(const OverCover& above)
{
    if (above.lockers.empty() || inputTaken || grabbedAway)
        return;
    const int keyboard = XGrabKeyboard(display, cover, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    grabbedAway = keyboard == AlreadyGrabbed || keyboard == GrabFrozen;
}

// Under a lock: directly beneath the locker's windows and above all else.
void Defend()
{
    OverCover above = WindowsAbove();
    if (!lockerUp)
        FindLockerBeneath(above);
    if (adopted && !lockerUp)
        FindAdoptedGrab(above);
    if (above.strangers) {
        XRaiseWindow(display, cover);
        for (Window window : above.lockers)
            XRaiseWindow(display, window);
    }
    lockerWindows = above.lockers;
    // Up once it holds the keyboard too (a locker that maps its window and
    // then finds the grab taken ends a moment later), and so until it ends.
    if (above.lockers.empty() || (!lockerUp && !grabbedAway))
        return;
    // Its windows stay the root's, shown in the shield: moved into it they
    // would go with this process (the overlay and all in it are the server's
    // to destroy once nobody holds it), and a locker that loses its window
    // loses its grab. Where they cannot be shown there the shield goes, and
    // the cover answers what rises, as it always does.
    if (shield != None && !MirrorLockerWindows(display, shield, above.lockers))
        Shield(false);
    if (!std::exchange(lockerUp, true) && lockerShown)
        lockerShown();
}

// The locker's last window went (it ended, or is ending): a shield that had
// to go (its windows could not be shown in it) is back at once, before
// anything else can rise where it stood.
void LockerWindowGone(Window window)
{
    const auto gone = std::find(lockerWindows.begin(), lockerWindows.end(), window);
    if (gone == lockerWindows.end())
        return;
    lockerWindows.erase(gone);
    if (lockerWindows.empty() && lockHeld && lockerUp) {
        lockerUp = false;
        Shield(true);
    }
}

// Under a lock it defends the screen; else another saver's or locker's
// window stays above it (saver_windows.h), so two savers never fight over
// the top.
void KeepOnTop()
{
    if (shown && lockHeld)
        Defend();
    else if (shown && SaverWindowAbove(display, cover) == None)
        XRaiseWindow(display, cover);
}

// A window that mapped or moved in the stack under a lock: a stranger's is
// answered at once, before the stack is looked at, so that a compositor
// painting between the two has the least time to show it.
void Answer(Window moved)
{
    if (shown && moved != cover && !Lockers(moved)) {
        XRaiseWindow(display, cover);
        for (Window window : lockerWindows)
            XRaiseWindow(display, window);
        XFlush(display);
    }
    KeepOnTop();
}

void Handle(const XEvent& event)
{
    MirrorEvent(event);
    switch (event.type) {
    case VisibilityNotify:
        if (event.xvisibility.window == cover && event.xvisibility.state != VisibilityUnobscured)
            KeepOnTop();
        break;
    case MapNotify:
        if (event.xmap.window != cover)
            lockHeld ? Answer(event.xmap.window) : KeepOnTop();
        break;
    case CirculateNotify:
        if (lockHeld)
            Answer(event.xcirculate.window);
        break;
    case UnmapNotify:
        if (lockHeld && event.xunmap.window != cover) {
            LockerWindowGone(event.xunmap.window);
            KeepOnTop();
        }
        break;
    case DestroyNotify: // its id may come back as another client's
        LockerWindowGone(event.xdestroywindow.window);
        lockers.erase(event.xdestroywindow.window);
        break;
    case FocusOut:
    case FocusIn:
        // Seen on the cover or, where another window took the focus, the root:
        // a grab on the root (xsecurelock's) tells the root as it comes in, after
        // the cover's going out. The cover's own grab is not another's.
        if ((event.xfocus.window == cover || event.xfocus.window == root) &&
            (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab)) {
            grabbedAway = event.xfocus.mode == NotifyGrab && !inputTaken;
            KeepOnTop();
        }
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == root) {
            width = event.xconfigure.width;
            height = event.xconfigure.height;
            XResizeWindow(display, cover, width, height);
            if (shield != None)
                XResizeWindow(display, shield, width, height);
        } else if (lockHeld && event.xconfigure.window != cover) {
            Answer(event.xconfigure.window); // anywhere in the stack
        } else if (event.xconfigure.above == cover) {
            KeepOnTop(); // a window went right above the cover
        }
        break;
    }
}

void Lost()
{
    cover = shield = overlay = None;
    shown = false;
    schedule.reset();
    power.reset();
}

void ArmPower() { saverloop::SetTimer(powerTimer, schedule->WaitMs(PowerSchedule::Clock::now())); }

void PowerDue()
{
    schedule->Due(PowerSchedule::Clock::now());
    ArmPower();
}

void CreateCover()
{
    display = saverloop::Connection();
    root = DefaultRootWindow(display);
    XWindowAttributes rootAttributes;
    XGetWindowAttributes(display, root, &rootAttributes);
    width = rootAttributes.width;
    height = rootAttributes.height;
    client = saverloop::AddXClient({Handle, nullptr, Lost});
    saverloop::SelectRootInput(client, StructureNotifyMask); // follow the screen's size
    power = backend->Power(display);
    schedule = std::make_unique<PowerSchedule>(*power, powerOffSeconds < 0 ? PowerOffSeconds() : powerOffSeconds);
    powerTimer = saverloop::AddTimer(PowerDue);

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    attributes.cursor = InvisibleCursor();
    attributes.event_mask = VisibilityChangeMask | FocusChangeMask;
    cover = XCreateWindow(display, root, 0, 0, width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel | CWCursor | CWEventMask, &attributes);
    XFreeCursor(display, attributes.cursor); // the window keeps its own reference
    XStoreName(display, cover, "tessmir");
    BypassCompositor();
}

// Shows or hides the cover as last asked, then tells the watcher.
void Follow()
{
    if (cover == None)
        CreateCover();
    const bool dark = wantDark.load() || lockHeld;
    if (dark != shown) {
        shown = dark;
        schedule->Dark(dark, PowerSchedule::Clock::now());
        ArmPower();
        // While dark, also every window mapped or restacked on the screen:
        // under a compositor visibility events say nothing. Only while dark,
        // so moving windows about on a lit screen never wakes the loop.
        saverloop::SelectRootInput(client,
                                   StructureNotifyMask | (dark ? SubstructureNotifyMask | FocusChangeMask : 0));
        if (dark) {
            XMoveResizeWindow(display, cover, 0, 0, width, height);
            MapBeneathOtherSavers();
        } else {
            XUnmapWindow(display, cover);
        }
    }
    // Under a lock an X locker shows over the X cover alone; a lock around
    // the compositor holds the back end's cover itself (CompositorLock).
    backend->ShowCover(wantDark.load() && !lockHeld);
    if (void (*watcher)() = darkWatcher.load())
        watcher();
}

} // namespace

void WatchScreenDark(void (*changed)()) { darkWatcher = changed; }

void CoverWith(const DisplayBackend& chosen) { backend = &chosen; }

bool ScreenCoverShown() { return shown; }

void SetPowerOffSeconds(int seconds)
{
    powerOffSeconds = seconds;
    if (!schedule)
        return;
    schedule->SetDelay(seconds < 0 ? PowerOffSeconds() : seconds);
    ArmPower();
}

// Keys typed before the locker takes the keyboard reach the cover alone.
void HoldCoverForLock(bool held)
{
    if (!held) {
        CoverReleaseInput();
        lockerPid = -1;
        lockerUp = false;
        lockerWindows.clear();
        lockers.clear();
    }
    const bool was = std::exchange(lockHeld, held);
    Follow();
    if (cover == None || was == held)
        return;
    Shield(held);
    if (held) {
        int revert = 0;
        grabbedAway = false;
        XGetInputFocus(display, &focusBefore, &revert);
        XSetInputFocus(display, cover, RevertToPointerRoot, CurrentTime);
    } else if (focusBefore != None) { // one that went meanwhile is an error the loop ignores
        XSetInputFocus(display, focusBefore, RevertToPointerRoot, CurrentTime);
        focusBefore = None;
    }
}

void CoverLocker(pid_t pid)
{
    adopted = false;
    lockerPid = pid;
    lockerWindows.clear();
    lockers.clear();
    lockerUp = false;
    grabbedAway = false; // a new locker has no grab yet
    if (lockHeld && cover != None)
        Shield(true);
}

void CoverAdoptedLocker(pid_t pid)
{
    CoverLocker(pid);
    adopted = true;
}

void WatchLockerShown(void (*shown)()) { lockerShown = shown; }

bool CoverOnTop()
{
    if (!lockHeld || !shown || cover == None || !Drawn(cover))
        return false;
    // A compositor may paint over the shield: under one, only the stack says.
    return (shield != None && Drawn(shield) && !Composited()) || !WindowsAbove().strangers;
}

bool CoverTakeInput()
{
    if (!lockHeld || !shown || cover == None)
        return true;
    inputTaken = true;
    const int keyboard = XGrabKeyboard(display, cover, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    const int pointer = XGrabPointer(display, cover, False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    const auto another = [](int status) { return status == AlreadyGrabbed || status == GrabFrozen; };
    return !another(keyboard) && !another(pointer);
}

// Synced: the locker, started next, must find the grabs free, and the focus
// on the cover, whose focus events say when it takes the keyboard (a locker
// that ended may have left the focus elsewhere).
void CoverReleaseInput()
{
    if (cover == None)
        return;
    if (std::exchange(inputTaken, false)) {
        XUngrabKeyboard(display, CurrentTime);
        XUngrabPointer(display, CurrentTime);
    }
    if (lockHeld && shown)
        XSetInputFocus(display, cover, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

// The cover is made at the first change, so a process that never blanks
// never makes one.
void ShowPictureDark(bool dark)
{
    wantDark = dark;
    saverloop::Post(Follow);
}
