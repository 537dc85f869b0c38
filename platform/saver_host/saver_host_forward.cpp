// SPDX-License-Identifier: MIT
// Forwards every saver platform call to the installed SaverHost, the real one
// unless a test put a fake in its place.
#include "platform/saver_host.h"

namespace saverhost {

namespace {
SaverHost* installed = nullptr;

SaverHost& Host() { return installed ? *installed : RealSaverHost(); }
}

SaverHost* SetSaverHost(SaverHost* host)
{
    SaverHost* previous = installed;
    installed = host;
    return previous;
}

USHORT DosGetModHandle(const char* moduleName, HMODULE* module) { return Host().GetModHandle(moduleName, module); }
BOOL WinSetHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module)
{
    return Host().SetHook(hab, hmq, type, hook, module);
}
BOOL WinReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE module)
{
    return Host().ReleaseHook(hab, hmq, type, hook, module);
}
USHORT DosGetInfoSeg(GINFOSEG** global, void** local) { return Host().GetInfoSeg(global, local); }
USHORT DosGetVersion(USHORT* version) { return Host().GetVersion(version); }
LONG WinQuerySysValue(HWND desktop, SHORT index) { return Host().QuerySysValue(desktop, index); }
void WatchScreenSize(PFNSCREENSIZE watcher) { Host().WatchScreenSize(watcher); }
void ShareSaverState(PFNSAVERSTATE reader) { Host().ShareSaverState(reader); }
void AttachHookCompanion(HookCompanion* companion) { Host().AttachHookCompanion(companion); }

} // namespace saverhost
