// SPDX-License-Identifier: MIT
// The recording saver host: one journal line per call, arguments in order.
#include "fake_saver_host.h"

static std::string Line(const char* name, std::initializer_list<std::string> arguments)
{
    std::string line = name;
    for (const std::string& argument : arguments)
        line += " " + argument;
    return line;
}

// Hook types and system values by the names the code uses; others as numbers.
static std::string HookType(SHORT type) { return type == HK_INPUT ? "HK_INPUT" : std::to_string(type); }
static std::string SysValue(SHORT index)
{
    return index == SV_CXSCREEN ? "SV_CXSCREEN" : index == SV_CYSCREEN ? "SV_CYSCREEN" : std::to_string(index);
}

USHORT FakeSaverHost::GetModHandle(const char* moduleName, HMODULE* handle)
{
    journal.push_back(std::string("DosGetModHandle ") + moduleName);
    if (modHandleResult == 0)
        *handle = module;
    return modHandleResult;
}

BOOL FakeSaverHost::SetHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE handle)
{
    journal.push_back(Line("WinSetHook", {std::to_string(hab), std::to_string(hmq), HookType(type), std::to_string(handle)}));
    hookSet = hook;
    return setHookResult;
}

BOOL FakeSaverHost::ReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE handle)
{
    journal.push_back(Line("WinReleaseHook", {std::to_string(hab), std::to_string(hmq), HookType(type), std::to_string(handle)}));
    if (hook != hookSet)
        journal.push_back("(released a different procedure)");
    return TRUE;
}

USHORT FakeSaverHost::GetInfoSeg(GINFOSEG** global, void** local)
{
    journal.push_back("DosGetInfoSeg");
    *global = &infoSeg;
    *local = nullptr;
    return 0;
}

USHORT FakeSaverHost::GetVersion(USHORT* value)
{
    journal.push_back("DosGetVersion");
    *value = version;
    return 0;
}

LONG FakeSaverHost::QuerySysValue(HWND desktop, SHORT index)
{
    journal.push_back(Line("WinQuerySysValue", {std::to_string(desktop), SysValue(index)}));
    return index == SV_CXSCREEN ? screenCx : index == SV_CYSCREEN ? screenCy : 0;
}

void FakeSaverHost::WatchScreenSize(saverhost::PFNSCREENSIZE watcher)
{
    journal.push_back(watcher ? "WatchScreenSize" : "WatchScreenSize none");
    sizeWatcher = watcher;
}

void FakeSaverHost::ShareSaverState(saverhost::PFNSAVERSTATE reader)
{
    journal.push_back(reader ? "ShareSaverState" : "ShareSaverState none");
    stateReader = reader;
}

void FakeSaverHost::AttachHookCompanion(saverhost::HookCompanion* companion)
{
    journal.push_back(companion ? "AttachHookCompanion" : "AttachHookCompanion none");
}
