// SPDX-License-Identifier: MIT
// The platform services libtessmir.so stands on: its own module handle, the
// system-wide input hook, the global information segment with the foreground
// screen group, the version query and the screen size. Each of these forwards
// to the installed SaverHost; the real one (platform/saver_host) uses the
// dynamic loader, /sys and X11, tests install a recording fake. The host also
// reports a screen that changes size while the hook is set. Below them,
// the per-user file behind the library's shared data area.
//
// The calls live in namespace saverhost: the program has its own DosGetVersion
// and WinQuerySysValue, answered by other backends, and both sets end up in
// the same test and benchmark binaries.
#pragma once

#include <cstddef>
#include <string>

#include "platform/pm_types.h"

// An input hook: called for every input message before it is delivered.
using PFNHOOK = BOOL (*)(HAB hab, QMSG* qmsg, USHORT fs);

namespace saverhost {

// Told the screen's new width and height, in pixels.
using PFNSCREENSIZE = void (*)(LONG cx, LONG cy);

// What the library's countdown stands at, as the platform's hold and remote
// control services read it: countdown and reload in ticks (seconds), -1 or
// less when it never runs out; the hook's screen size.
struct SaverState {
    bool blanked = false;
    bool enabled = false;
    bool cornerHold = false;
    int countdown = -1;
    int reload = -1;
    int screenCx = 0;
    int screenCy = 0;
};
using PFNSAVERSTATE = void (*)(SaverState* state);

// What the desktop session adds around the hook (the holds, the server's own
// saver): told, on the thread that sets the hook, once the hook is set in this
// process, and told before it is released.
class HookCompanion {
public:
    virtual ~HookCompanion() = default;
    virtual void HookSet(PFNHOOK hook, PFNSAVERSTATE reader) = 0;
    virtual void HookReleased() = 0;
};

class SaverHost {
public:
    virtual ~SaverHost() = default;

    // 0 with *module set when a module of that name is loaded, else nonzero.
    virtual USHORT GetModHandle(const char* moduleName, HMODULE* module) = 0;
    // HK_INPUT on queue 0: the hook sees the input of the whole desktop.
    virtual BOOL SetHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module) = 0;
    virtual BOOL ReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module) = 0;
    // The global segment stays valid and current for the life of the process;
    // its sgCurrent may change at any time (read it whole, with atomic_ref).
    virtual USHORT GetInfoSeg(GINFOSEG** global, void** local) = 0;
    // High byte major, low byte minor.
    virtual USHORT GetVersion(USHORT* version) = 0;
    virtual LONG QuerySysValue(HWND desktop, SHORT index) = 0;
    // Called, on the hook's thread, whenever the screen changes size while the
    // hook is set; nullptr: no one is told.
    virtual void WatchScreenSize(PFNSCREENSIZE watcher) = 0;
    // How the platform reads the countdown's state while the hook is set.
    virtual void ShareSaverState(PFNSAVERSTATE reader) = 0;
    virtual void AttachHookCompanion(HookCompanion* companion) = 0;
};

// Installs the host every call below forwards to (nullptr: the real one);
// returns the previous one.
SaverHost* SetSaverHost(SaverHost* host);
SaverHost& RealSaverHost();

USHORT DosGetModHandle(const char* moduleName, HMODULE* module);
BOOL WinSetHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module);
BOOL WinReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module);
USHORT DosGetInfoSeg(GINFOSEG** global, void** local);
USHORT DosGetVersion(USHORT* version);
LONG WinQuerySysValue(HWND desktop, SHORT index);
void WatchScreenSize(PFNSCREENSIZE watcher);
void ShareSaverState(PFNSAVERSTATE reader);
// nullptr: nobody is told.
void AttachHookCompanion(HookCompanion* companion);

// The per-user folder for the library's shared area: $XDG_RUNTIME_DIR, else
// tessmir-<uid> under $TMPDIR (or /tmp), created 0700 and checked to be our
// own real folder. Empty when no such folder can be had.
std::string SharedAreaFolder();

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
