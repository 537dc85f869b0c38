// SPDX-License-Identifier: MIT
// The platform services libtessmir.so stands on: its own module handle, the
// system-wide input hook, the global information segment with the foreground
// screen group, the version query and the screen size. Each is defined once,
// on the dynamic loader, /sys and X11 (platform/saver_host); the library's
// unit tests, benchmarks and fuzz target link the recording host of
// tests/fakes/saver in its place. The host also reports a screen that changes
// size while the hook is set, and the monitors it sees, and takes over a
// hook it was refused once its holder ends. Below them, the per-user file
// behind the library's shared data area.
//
// The calls live in namespace saverhost: the program has its own DosGetVersion
// and WinQuerySysValue, answered by other backends, and both sets end up in
// the same test and benchmark binaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/monitor_area.h"
#include "platform/pm_types.h"
#include "platform/port_bus.h"

// An input hook: called for every input message before it is delivered.
using PFNHOOK = BOOL (*)(HAB hab, QMSG* qmsg, USHORT fs);

namespace saverhost {

// Told the screen's new width and height, in pixels.
using PFNSCREENSIZE = void (*)(LONG cx, LONG cy);

// What the library's countdown stands at, as the platform's hold and remote
// control services read it: countdown and reload in ticks (seconds), -1 or
// less when it never runs out; the hook's screen size; the adapters the
// settings blank, so a new delay can be put in force with the rest unchanged.
struct SaverState {
    bool blanked = false;
    bool enabled = false;
    bool cornerHold = false;
    int countdown = -1;
    int reload = -1;
    int screenCx = 0;
    int screenCy = 0;
    uint16_t blank8514 = 0;
    uint16_t blankVGA = 0;
    uint16_t blankEGA = 0;
    uint16_t blankMono = 0;
};
using PFNSAVERSTATE = void (*)(SaverState* state);

// What the desktop session may ask of the countdown, by name, on the
// library's loop thread (the hook's own): where it stands; the user's
// activity, as a key is (the full delay again, a dark screen lit); the
// screen dark at once, as the blank corner makes it; to be told when the
// countdown moves (HookCompanion::CountdownMoved), or no longer.
struct SaverCalls {
    PFNSAVERSTATE state = nullptr;
    void (*activity)() = nullptr;
    void (*blankNow)() = nullptr;
    void (*tellMoves)(bool on) = nullptr;
};

// What the desktop session adds around the hook (the holds, the server's own
// saver): told, on the thread that sets the hook, once the hook is set in this
// process, and told before it is released.
class HookCompanion {
public:
    virtual ~HookCompanion() = default;
    virtual void HookSet(const SaverCalls& calls) = 0;
    virtual void HookReleased() = 0;
    // On the library's loop thread, soon after CountdownMoved.
    virtual void CountdownMoved() = 0;
};

// Where the hook's input comes from: the X server's whole input in an X
// session, the compositor's idle notifications in a Wayland one, whose X
// server (XWayland) sees only what its own clients receive. The session
// chooses one each time the hook is set (SessionSeams) and WinSetHook
// starts it. Start and Stop are called on the thread that sets the hook; the
// hook is called on the library's loop thread. A source that knows no X
// screen of its own leaves the rest as they are here.
class InputSource {
public:
    virtual ~InputSource() = default;
    // False, with *why set to a plain reason, when it cannot see input.
    virtual bool Start(PFNHOOK hook, std::string* why) = 0;
    virtual void Stop() = 0;
    // What it listens through, e.g. "x11", "wayland, org_kde_kwin_idle".
    virtual std::string Name() const = 0;
    // The screen's size as it last read it; false while it does not run.
    virtual bool ScreenSize(int* /*cx*/, int* /*cy*/) const { return false; }
    // Called on the loop's thread with the new size whenever the screen
    // changes size while it runs.
    virtual void WatchScreenSize(PFNSCREENSIZE /*watcher*/) {}
    // Where the countdown stands, read on the loop's thread.
    virtual void WatchSaverState(PFNSAVERSTATE /*state*/) {}
    // The monitors as it last read them; none while it does not run. On
    // the loop's thread.
    virtual std::vector<MonitorArea> Monitors() const { return {}; }
    // Whether, while it runs, it keeps the information segment's foreground
    // group current; else DosGetInfoSeg reads it at each call.
    virtual bool KeepsForeground() const { return false; }
};

// 0 with *module set when a module of that name is loaded, else nonzero.
USHORT DosGetModHandle(const char* moduleName, HMODULE* module);
// HK_INPUT on queue 0: the hook sees the input of the whole desktop.
BOOL WinSetHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module);
BOOL WinReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module);
// The global segment stays valid and current for the life of the process;
// its sgCurrent may change at any time (read it whole, with atomic_ref).
USHORT DosGetInfoSeg(GINFOSEG** global, void** local);
// High byte major, low byte minor.
USHORT DosGetVersion(USHORT* version);
LONG WinQuerySysValue(HWND desktop, SHORT index);
// Called, on the hook's thread, whenever the screen changes size while the
// hook is set; nullptr: no one is told.
void WatchScreenSize(PFNSCREENSIZE watcher);
// The monitors of the screen as the hook's input sees them; none while the
// hook is not set in this process. Only on the library's loop thread
// (platform/saver_loop.h).
std::vector<MonitorArea> Monitors();

// What the session may read and ask of the countdown while the hook is set.
void ShareSaverCalls(const SaverCalls& calls);
// The library, on whichever thread moved it, while the session asked to be
// told (SaverCalls::tellMoves): the countdown stepped or was reloaded, the
// hold corner was entered or left, the screen went dark or lit, or the
// settings changed. The companion is told on the loop; moves that come before
// it is told are told once.
void CountdownMoved();

// Everything the desktop session gives the host, handed over once, as the
// library is loaded, before any hook is set; each nullptr when absent.
struct SessionSeams {
    // Told as the hook is set and before it is released, and of the
    // countdown's moves; nullptr: nobody is told.
    HookCompanion* companion = nullptr;
    // The hook's input, asked each time the hook is set; nullptr, or a
    // choice that gives none: no hook can be set.
    InputSource* (*chooseInput)() = nullptr;
    // The screen the driving adapter's picture shows on, told at every
    // change whether it is now dark (the session's cover); nullptr: nobody.
    PFNSCREENDARK pictureScreen = nullptr;
};
void AttachSession(const SessionSeams& seams);

// A routine of the library that the host calls on the library's own thread.
using PFNLIBRARYROUTINE = void (*)();
// A process refused the hook because another process holds the display's
// takes it over when that one ends, however it ends: the host then sets the
// hook WinSetHook was refused, as WinSetHook would have, calls `taken`, and
// from then on calls `tick` once a second, since the program, told no, never
// ticks the countdown. A later WinSetHook or WinReleaseHook ends the waiting
// and the ticks. nullptr: a refused hook stays refused.
void TakeOverRefusedHook(PFNLIBRARYROUTINE taken, PFNLIBRARYROUTINE tick);

// The per-user folder for the library's shared area: $XDG_RUNTIME_DIR, else
// tessmir-<uid> under $TMPDIR (or /tmp), created 0700 and checked to be our
// own real folder. Empty when no such folder can be had.
std::string SharedAreaFolder();
// The file `name`@<display> in SharedAreaFolder(); empty without the folder.
std::string DisplayFilePath(const char* name);

// Maps the file `name`@<display> in SharedAreaFolder() shared, `size` bytes:
// one area per user and X display ($DISPLAY), so that copies on other
// displays never see each other's countdown, corners or screen. A new file
// is filled by `initialise` before any other process can open it; an existing
// one must be a regular file of ours with mode 0600 and exactly `size` bytes,
// and `trusted` must accept its contents. nullptr otherwise. The area is
// shared while it is mapped: one that nobody else holds (left over from
// processes that have ended) is filled by `initialise` again.
void* MapSharedArea(const char* name, size_t size, void (*initialise)(void* area),
                    bool (*trusted)(const void* area));

} // namespace saverhost
