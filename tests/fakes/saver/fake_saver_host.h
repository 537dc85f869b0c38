// SPDX-License-Identifier: MIT
// A recording saver host for the library's unit tests: every platform call the
// library makes lands in the journal, in order, and answers with the scripted
// result below. Install it with FakeSaverHost::Scope.
#pragma once

#include <string>
#include <vector>

#include "platform/saver_host.h"

class FakeSaverHost : public saverhost::SaverHost {
public:
    // Puts a fresh fake in place for the lifetime of the scope.
    struct Scope;

    std::vector<std::string> journal;
    PFNHOOK hookSet = nullptr; // the procedure passed to the last SetHook
    saverhost::PFNSCREENSIZE sizeWatcher = nullptr; // the last one WatchScreenSize was given
    saverhost::PFNSAVERSTATE stateReader = nullptr; // the last one ShareSaverState was given

    // Scripted answers.
    USHORT modHandleResult = 0;
    HMODULE module = 7;
    BOOL setHookResult = TRUE;
    USHORT version = 10 << 8;
    LONG screenCx = 640;
    LONG screenCy = 480;
    GINFOSEG infoSeg{{}, 1, 4};

    USHORT GetModHandle(const char* moduleName, HMODULE* handle) override;
    BOOL SetHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE handle) override;
    BOOL ReleaseHook(HAB hab, HMQ hmq, SHORT type, PFNHOOK hook, HMODULE handle) override;
    USHORT GetInfoSeg(GINFOSEG** global, void** local) override;
    USHORT GetVersion(USHORT* value) override;
    LONG QuerySysValue(HWND desktop, SHORT index) override;
    void WatchScreenSize(saverhost::PFNSCREENSIZE watcher) override;
    void ShareSaverState(saverhost::PFNSAVERSTATE reader) override;
    void AttachHookCompanion(saverhost::HookCompanion* companion) override;
};

struct FakeSaverHost::Scope {
    FakeSaverHost host;
    Scope() : previous(saverhost::SetSaverHost(&host)) {}
    ~Scope() { saverhost::SetSaverHost(previous); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    saverhost::SaverHost* previous;
};
