// SPDX-License-Identifier: MIT
// The X screen as the monitor of the emulated adapter that drives it. While
// that adapter's picture is dark, a black override-redirect window with an
// invisible pointer covers the whole root window (every monitor) and is raised
// again whenever something covers it; when the picture comes back the window
// goes and the screen shows what it showed before. The window belongs to the
// library's shared X connection, so the server removes it when the process
// ends, however it ends: a crash never leaves the screen dark.
//
// Every Xlib call is made on the library's loop (platform/saver_loop.h): the
// rest of the process (the countdown on the program's thread, the hook's
// restore) only sets the wanted state and posts a look at it. The loop also
// switches the monitors off once the screen has been dark long enough
// (power_schedule.h). In a Wayland session a layer-shell overlay covers the
// outputs beside it (session/wayland_cover.h).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <memory>

#include "platform/port_bus.h"
#include "platform/saver_loop.h"
#include "power_schedule.h"
#include "session/cover_lock.h"
#include "session/desktop_session.h"
#include "session/saver_windows.h"
#include "session/screen_dark.h"
#include "session/wayland_cover.h"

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
int client = 0;
int powerTimer = 0;
std::unique_ptr<DisplayPower> power;
std::unique_ptr<PowerSchedule> schedule;
int powerOffSeconds = -1; // -1: as the profile says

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

// Under a lock, what maps over the cover is the locker's; another saver's
// or locker's window stays above it too (saver_windows.h), so two savers
// never fight over the top.
void KeepOnTop()
{
    if (shown && !lockHeld && SaverWindowAbove(display, cover) == None)
        XRaiseWindow(display, cover);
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

void Handle(const XEvent& event)
{
    switch (event.type) {
    case VisibilityNotify:
        if (event.xvisibility.window == cover && event.xvisibility.state != VisibilityUnobscured)
            KeepOnTop();
        break;
    case MapNotify:
        if (event.xmap.window == cover)
            break;
        KeepOnTop();
        if (lockHeld && lockerShown)
            lockerShown();
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == root) {
            width = event.xconfigure.width;
            height = event.xconfigure.height;
            XResizeWindow(display, cover, width, height);
        } else if (event.xconfigure.above == cover) {
            KeepOnTop(); // a window went right above the cover
        }
        break;
    }
}

void Lost()
{
    cover = None;
    shown = false;
    schedule.reset();
    power.reset();
}

void ArmPower() { saverloop::SetTimer(powerTimer, schedule->WaitMs(PowerSchedule::Clock::now())); }

void PowerDue()
{
    schedule->Tick(PowerSchedule::Clock::now());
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
    power = WithWaylandOutputsPower(MakeXDisplayPower(display));
    schedule = std::make_unique<PowerSchedule>(*power, powerOffSeconds < 0 ? PowerOffSeconds() : powerOffSeconds);
    powerTimer = saverloop::AddTimer(PowerDue);

    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    attributes.cursor = InvisibleCursor();
    attributes.event_mask = VisibilityChangeMask;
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
        saverloop::SelectRootInput(client, StructureNotifyMask | (dark ? SubstructureNotifyMask : 0));
        if (dark) {
            XMoveResizeWindow(display, cover, 0, 0, width, height);
            MapBeneathOtherSavers();
        } else {
            XUnmapWindow(display, cover);
        }
    }
    // Under a lock an X locker shows over the X cover alone; a Wayland
    // lock holds the Wayland cover itself (HoldWaylandCoverForLock).
    ShowWaylandCover(wantDark.load() && !lockHeld);
    if (void (*watcher)() = darkWatcher.load())
        watcher();
}

} // namespace

void WatchScreenDark(void (*changed)()) { darkWatcher = changed; }

bool ScreenCoverShown() { return shown; }

void SetPowerOffSeconds(int seconds)
{
    powerOffSeconds = seconds;
    if (!schedule)
        return;
    schedule->SetDelay(seconds < 0 ? PowerOffSeconds() : seconds);
    ArmPower();
}

void HoldCoverForLock(bool held)
{
    lockHeld = held;
    Follow();
}

void WatchLockerShown(void (*shown)()) { lockerShown = shown; }

// The cover is made at the first change, so a process that never blanks
// never makes one.
void AttachScreenCover()
{
    ShowScreenOn([](bool dark) {
        wantDark = dark;
        saverloop::Post(Follow);
    });
}
