// SPDX-License-Identifier: MIT
// The recording saver host: one journal line per call, arguments in order.
#include "fake_saver_host.h"

// Stands in for the saver host: a call first puts its line in the current fake's journal, then
// answers from that fake's scripted fields. Procedures and tables handed over are kept on the
// fake, so a test can run them later. Everything goes through the one static pointer, so a
// FakeSaverHost::Scope must be alive before the first call.
FakeSaverHost* FakeSaverHost::current = nullptr;

namespace {

// Joins with single spaces: the name "WinSetHook" with "1", "2", "HK_INPUT" and "7" gives
// "WinSetHook 1 2 HK_INPUT 7".
std::string Line(const char* name, std::initializer_list<std::string> arguments)
{
    std::string line = name;
    for (const std::string& argument : arguments)
        line += " " + argument;
    return line;
}

// Hook types and system values by the names the code uses; others as numbers.
std::string HookType(SHORT type) { return type == HK_INPUT ? "HK_INPUT" : std::to_string(type); }
std::string SysValue(SHORT index)
{
    return index == SV_CXSCREEN ? "SV_CXSCREEN" : index == SV_CYSCREEN ? "SV_CYSCREEN" : std::to_string(index);
}

FakeSaverHost& Fake() { return *FakeSaverHost::current; }

} // namespace

namespace saverhost {

USHORT DosGetModHandle(const char* moduleName, HMODULE* handle)
{
    Fake().Record(std::string("DosGetModHandle ") + moduleName);
    // The handle is written only for result 0; with any other scripted result the caller's
    // variable keeps its old value.
    if (Fake().modHandleResult == 0)
        *handle = Fake().module;
    return Fake().modHandleResult;
}

BOOL WinSetHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE handle)
{
    Fake().Record(Line("WinSetHook", {std::to_string(hab), std::to_string(hmq), HookType(type), std::to_string(handle)}));
    // Kept even when the scripted result is FALSE, so WinReleaseHook compares with the last
    // procedure offered.
    Fake().hookSet = hook;
    return Fake().setHookResult;
}

BOOL WinReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE handle)
{
    Fake().Record(
        Line("WinReleaseHook", {std::to_string(hab), std::to_string(hmq), HookType(type), std::to_string(handle)}));
    // A mismatch shows up as an extra journal entry, as the result is TRUE either way. hookSet is
    // not cleared here.
    if (hook != Fake().hookSet)
        Fake().Record("(released a different procedure)");
    return TRUE;
}

USHORT DosGetInfoSeg(GINFOSEG** global, void** local)
{
    Fake().Record("DosGetInfoSeg");
    *global = &Fake().infoSeg;
    *local = nullptr;
    return 0;
}

USHORT DosGetVersion(USHORT* value)
{
    Fake().Record("DosGetVersion");
    *value = Fake().version;
    return 0;
}

LONG WinQuerySysValue(HWND desktop, SHORT index)
{
    Fake().Record(Line("WinQuerySysValue", {std::to_string(desktop), SysValue(index)}));
    return index == SV_CXSCREEN ? Fake().screenCx : index == SV_CYSCREEN ? Fake().screenCy : 0;
}

void WatchScreenSize(PFNSCREENSIZE watcher)
{
    Fake().Record(watcher ? "WatchScreenSize" : "WatchScreenSize none");
    Fake().sizeWatcher = watcher;
}

void ShareSaverCalls(const SaverCalls& calls)
{
    // One null among the four is enough for "incomplete"; the table is stored all the same.
    Fake().Record(calls.state && calls.activity && calls.blankNow && calls.tellMoves ? "ShareSaverCalls"
                                                                                     : "ShareSaverCalls incomplete");
    Fake().saverCalls = calls;
}

void TakeOverRefusedHook(PFNLIBRARYROUTINE taken, PFNLIBRARYROUTINE tick)
{
    Fake().Record(taken ? "TakeOverRefusedHook" : "TakeOverRefusedHook none");
    Fake().takeoverTaken = taken;
    Fake().takeoverTick = tick;
}

void AttachSession(const SessionSeams& seams)
{
    // A null seam leaves " -" in its place, so positions stay fixed: chooseInput alone gives
    // "AttachSession - chooseInput -".
    std::string line = "AttachSession";
    line += seams.companion ? " companion" : " -";
    line += seams.chooseInput ? " chooseInput" : " -";
    line += seams.pictureScreen ? " pictureScreen" : " -";
    Fake().Record(line);
    Fake().session = seams;
}

void CountdownMoved() { Fake().Record("CountdownMoved"); }

} // namespace saverhost
