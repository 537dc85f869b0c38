// The recording saver host: one journal line per call, arguments in order.
#include "fake_saver_host.h"

static std::string Line(const char* name, std::initializer_list<long> arguments)
{
    std::string line = name;
    for (long argument : arguments)
        line += " " + std::to_string(argument);
    return line;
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
    journal.push_back(Line("WinSetHook", {long(hab), long(hmq), type, handle}));
    hookSet = hook;
    return setHookResult;
}

BOOL FakeSaverHost::ReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE handle)
{
    journal.push_back(Line("WinReleaseHook", {long(hab), long(hmq), type, handle}));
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
    journal.push_back(Line("WinQuerySysValue", {long(desktop), index}));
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
