// SPDX-License-Identifier: MIT
// The real saver host: the module handle from the dynamic loader, the input
// hook as an XInput2 listener on the library's event loop (one per display), the information segment from the
// virtual terminals, the version from the platform settings, the screen size
// from the X server; with the hook, whatever the desktop session attached.
#include <X11/Xlib.h>

#include "foreground_group.h"
#include "hook_claim.h"
#include "input_listener.h"
#include "module_lookup.h"
#include "platform/saver_host.h"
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

class LinuxSaverHost : public SaverHost {
public:
    USHORT GetModHandle(const char* moduleName, HMODULE* module) override
    {
        HMODULE found = FindLoadedModule(moduleName);
        if (!found)
            return 1;
        *module = found;
        return 0;
    }

    BOOL SetHook(HAB, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE) override
    {
        if (type != HK_INPUT || hmq != 0 || !hook)
            return FALSE;
        if (!ClaimDisplayHook())
            return FALSE;
        if (!listener_.Start(hook)) {
            ReleaseDisplayHook();
            return FALSE;
        }
        listening_ = true;
        if (companion_)
            companion_->HookSet(hook, stateReader_);
        return TRUE;
    }

    BOOL ReleaseHook(HAB, HMQ hmq, SHORT type, PFNHOOK, HMODULE) override
    {
        if (type != HK_INPUT || hmq != 0)
            return FALSE;
        listening_ = false;
        if (companion_)
            companion_->HookReleased();
        const bool stopped = listener_.Stop();
        ReleaseDisplayHook();
        return stopped ? TRUE : FALSE;
    }

    USHORT GetInfoSeg(GINFOSEG** global, void** local) override
    {
        if (!listening_)
            RefreshForeground();
        *global = &GlobalInfoSeg();
        if (local)
            *local = nullptr;
        return 0;
    }

    USHORT GetVersion(USHORT* version) override
    {
        *version = SystemVersionWord();
        return 0;
    }

    LONG QuerySysValue(HWND desktop, SHORT index) override
    {
        if (desktop != HWND_DESKTOP || (index != SV_CXSCREEN && index != SV_CYSCREEN))
            return 0;
        // The running listener already knows; a connection of its own costs
        // a whole connect and close.
        int cx = 0, cy = 0;
        if (listener_.ScreenSize(&cx, &cy))
            return index == SV_CXSCREEN ? cx : cy;
        return ScreenSize(index);
    }

    void WatchScreenSize(PFNSCREENSIZE watcher) override { listener_.WatchScreenSize(watcher); }

    void ShareSaverState(PFNSAVERSTATE reader) override { stateReader_ = reader; }

    void AttachHookCompanion(HookCompanion* companion) override { companion_ = companion; }

private:
    InputListener listener_;
    HookCompanion* companion_ = nullptr;
    PFNSAVERSTATE stateReader_ = nullptr;
    bool listening_ = false;
};

} // namespace

SaverHost& RealSaverHost()
{
    static LinuxSaverHost host;
    return host;
}

} // namespace saverhost
