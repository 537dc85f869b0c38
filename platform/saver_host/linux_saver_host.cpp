// SPDX-License-Identifier: MIT
// The real saver host: the module handle from the dynamic loader, the input
// hook as an XInput2 listener on the library's event loop (one per display),
// the information segment from the virtual terminals, the version from the
// platform settings, the screen size from the X server; with the hook,
// whatever the desktop session attached; in a Wayland session the input
// source the session attached in place of the listener; a hook refused because another
// process holds the display's is taken over when that one ends
// (hook_takeover.h). Each call of saver_host.h is
// defined here once; the library's unit tests link the recording host of
// tests/fakes/saver in its place.
#include <X11/Xlib.h>

#include <atomic>
#include <memory>

#include "foreground_group.h"
#include "hook_claim.h"
#include "hook_takeover.h"
#include "input_listener.h"
#include "module_lookup.h"
#include "platform/saver_host.h"
#include "platform/saver_loop.h"
#include "platform/system_settings.h"
#include "wayland_session.h"

namespace saverhost {

namespace {

// The information segment's figures when no listener keeps them current.
void RefreshForeground()
{
    Display* display = XOpenDisplay(nullptr);
    ForegroundWatch(display).Refresh();
    if (display)
        XCloseDisplay(display);
}

LONG ScreenSize(SHORT index)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    int screen = DefaultScreen(display);
    LONG size = index == SV_CXSCREEN ? DisplayWidth(display, screen) : DisplayHeight(display, screen);
    XCloseDisplay(display);
    return size;
}

// The hook's listener, made at its first use: the library's load routine
// talks to it before this file's static objects need be made.
InputListener& Listener()
{
    static InputListener listener;
    return listener;
}

// What the session attached, and what the countdown shares; the program's
// thread sets and releases the hook, or the loop's takes it over.
HookCompanion* companion = nullptr;
SaverCalls saverCalls;
std::atomic<bool> listening{false};
std::atomic<bool> moveToTell{false}; // a CountdownMoved on its way to the loop
PFNLIBRARYROUTINE takenRoutine = nullptr;
PFNLIBRARYROUTINE tickRoutine = nullptr;
bool StartInput(PFNHOOK hook)
{
    if (const char* sign = WaylandSign())
        return StartWaylandInput(hook, sign);
    if (!Listener().Start(hook))
        return false;
    listening = true;
    InputFromX();
    return true;
}

// The claim is held: the input, then what the session adds.
bool SetClaimedHook(PFNHOOK hook)
{
    if (!StartInput(hook)) {
        ReleaseDisplayHook();
        return false;
    }
    if (companion)
        companion->HookSet(saverCalls);
    return true;
}

void AwaitTakeover(PFNHOOK hook)
{
    if (!takenRoutine)
        return;
    AwaitDisplayHook(
        [hook] {
            if (!SetClaimedHook(hook))
                return false;
            takenRoutine();
            return true;
        },
        tickRoutine);
}

} // namespace

USHORT DosGetModHandle(const char* moduleName, HMODULE* module)
{
    HMODULE found = FindLoadedModule(moduleName);
    if (!found)
        return 1;
    *module = found;
    return 0;
}

BOOL WinSetHook(HAB, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE)
{
    if (type != HK_INPUT || hmq != 0 || !hook)
        return FALSE;
    StopAwaitingDisplayHook();
    if (!ClaimDisplayHook()) {
        AwaitTakeover(hook);
        return FALSE;
    }
    return SetClaimedHook(hook) ? TRUE : FALSE;
}

BOOL WinReleaseHook(HAB, HMQ hmq, SHORT type, PFNHOOK, HMODULE)
{
    if (type != HK_INPUT || hmq != 0)
        return FALSE;
    StopAwaitingDisplayHook();
    listening = false;
    if (companion)
        companion->HookReleased();
    const bool stopped = StopWaylandInput() || Listener().Stop();
    ReleaseDisplayHook();
    return stopped ? TRUE : FALSE;
}

USHORT DosGetInfoSeg(GINFOSEG** global, void** local)
{
    if (!listening)
        RefreshForeground();
    *global = &GlobalInfoSeg();
    if (local)
        *local = nullptr;
    return 0;
}

USHORT DosGetVersion(USHORT* version)
{
    *version = SystemVersionWord();
    return 0;
}

LONG WinQuerySysValue(HWND desktop, SHORT index)
{
    if (desktop != HWND_DESKTOP || (index != SV_CXSCREEN && index != SV_CYSCREEN))
        return 0;
    // The running listener already knows; a connection of its own costs
    // a whole connect and close.
    int cx = 0, cy = 0;
    if (Listener().ScreenSize(&cx, &cy))
        return index == SV_CXSCREEN ? cx : cy;
    return ScreenSize(index);
}

void WatchScreenSize(PFNSCREENSIZE watcher) { Listener().WatchScreenSize(watcher); }

std::vector<MonitorArea> Monitors() { return Listener().Monitors(); }

void ShareSaverCalls(const SaverCalls& calls)
{
    saverCalls = calls;
    Listener().WatchSaverState(calls.state);
}

void AttachHookCompanion(HookCompanion* attached) { companion = attached; }

void CountdownMoved()
{
    if (moveToTell.exchange(true))
        return;
    // Cleared as the task goes, run or dropped by a loop that ended, so a
    // lost connection never keeps the later moves from being told.
    std::shared_ptr<void> clears(nullptr, [](void*) { moveToTell = false; });
    saverloop::Post([clears] {
        moveToTell = false; // first: a move from here on is told again
        if (companion)
            companion->CountdownMoved();
    });
}

void TakeOverRefusedHook(PFNLIBRARYROUTINE taken, PFNLIBRARYROUTINE tick)
{
    takenRoutine = taken;
    tickRoutine = tick;
}

} // namespace saverhost
