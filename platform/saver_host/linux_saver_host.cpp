// SPDX-License-Identifier: MIT
// The real saver host: the module handle from the dynamic loader, the input
// hook as the input source the session chooses (one hook per display), the
// information segment from the virtual terminals, the version from the
// platform settings, the screen size and the monitors from the input source,
// else the size from the X server; with the hook, what the desktop session
// attached (its one set of seams); a hook refused because another process
// holds the display's is taken over when that one ends (hook_takeover.h).
// Each call of saver_host.h is defined here once; the library's unit tests
// link the recording host of tests/fakes/saver in its place.
#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "hook_claim.h"
#include "hook_takeover.h"
#include "module_lookup.h"
#include "platform/foreground_group.h"
#include "platform/saver_host.h"
#include "platform/saver_loop.h"
#include "platform/system_settings.h"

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

// What the session attached, and what the countdown shares; the program's
// thread sets and releases the hook, or the loop's takes it over. The
// library's load routine attaches them before this file's static objects
// need be made, so none needs a constructor.
SessionSeams session;
SaverCalls saverCalls;
std::atomic<PFNSCREENSIZE> sizeWatcher{nullptr};
std::atomic<InputSource*> input{nullptr};     // the last one chosen
std::atomic<InputSource*> listening{nullptr}; // started, until the hook goes
std::atomic<bool> moveToTell{false};          // a CountdownMoved on its way to the loop
PFNLIBRARYROUTINE takenRoutine = nullptr;
PFNLIBRARYROUTINE tickRoutine = nullptr;

// Chosen afresh, it is told what was watched before it was chosen.
bool StartInput(PFNHOOK hook)
{
    InputSource* source = session.chooseInput ? session.chooseInput() : nullptr;
    if (!source)
        return false;
    source->WatchScreenSize(sizeWatcher);
    source->WatchSaverState(saverCalls.state);
    input = source;
    std::string why;
    if (!source->Start(hook, &why))
        return false;
    listening = source;
    return true;
}

// The claim is held: the input, then what the session adds.
bool SetClaimedHook(PFNHOOK hook)
{
    if (!StartInput(hook)) {
        ReleaseDisplayHook();
        return false;
    }
    if (session.companion)
        session.companion->HookSet(saverCalls);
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
    InputSource* source = listening.exchange(nullptr);
    if (session.companion)
        session.companion->HookReleased();
    if (source)
        source->Stop();
    ReleaseDisplayHook();
    return source ? TRUE : FALSE;
}

USHORT DosGetInfoSeg(GINFOSEG** global, void** local)
{
    const InputSource* source = listening;
    if (!source || !source->KeepsForeground())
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
    // The running input already knows; a connection of its own costs
    // a whole connect and close.
    int cx = 0, cy = 0;
    if (const InputSource* source = input; source && source->ScreenSize(&cx, &cy))
        return index == SV_CXSCREEN ? cx : cy;
    return ScreenSize(index);
}

void WatchScreenSize(PFNSCREENSIZE watcher)
{
    sizeWatcher = watcher;
    if (InputSource* source = input)
        source->WatchScreenSize(watcher);
}

std::vector<MonitorArea> Monitors()
{
    const InputSource* source = input;
    return source ? source->Monitors() : std::vector<MonitorArea>{};
}

void ShareSaverCalls(const SaverCalls& calls)
{
    saverCalls = calls;
    if (InputSource* source = input)
        source->WatchSaverState(calls.state);
}

void AttachSession(const SessionSeams& seams)
{
    session = seams;
    AttachPictureScreen(seams.pictureScreen);
}

void CountdownMoved()
{
    if (moveToTell.exchange(true))
        return;
    // Cleared as the task goes, run or dropped by a loop that ended, so a
    // lost connection never keeps the later moves from being told.
    std::shared_ptr<void> clears(nullptr, [](void*) { moveToTell = false; });
    saverloop::Post([clears] {
        moveToTell = false; // first: a move from here on is told again
        if (session.companion)
            session.companion->CountdownMoved();
    });
}

void TakeOverRefusedHook(PFNLIBRARYROUTINE taken, PFNLIBRARYROUTINE tick)
{
    takenRoutine = taken;
    tickRoutine = tick;
}

} // namespace saverhost
