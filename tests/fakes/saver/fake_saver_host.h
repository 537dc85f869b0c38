// SPDX-License-Identifier: MIT
// A recording saver host for the library's unit tests, benchmarks and fuzz
// target, linked in place of the real host calls: every call the library makes
// lands in the journal of the current host, in order, and answers with the
// scripted result below. Put one in place with FakeSaverHost::Scope.
#pragma once

#include <string>
#include <vector>

#include "platform/saver_host.h"

struct FakeSaverHost {
    // Puts a fresh fake in place for the lifetime of the scope.
    struct Scope;
    static FakeSaverHost* current;

    // False keeps the journal empty, for a benchmark's hot loop.
    bool journaling = true;
    std::vector<std::string> journal;
    PFNHOOK hookSet = nullptr; // the procedure passed to the last WinSetHook
    saverhost::PFNSCREENSIZE sizeWatcher = nullptr; // the last one WatchScreenSize was given
    saverhost::SaverCalls saverCalls;               // the last ShareSaverCalls was given
    saverhost::PFNLIBRARYROUTINE takeoverTaken = nullptr; // what TakeOverRefusedHook was given
    saverhost::PFNLIBRARYROUTINE takeoverTick = nullptr;
    saverhost::SessionSeams session; // what AttachSession was given

    // Scripted answers.
    USHORT modHandleResult = 0;
    HMODULE module = 7;
    BOOL setHookResult = TRUE;
    USHORT version = 10 << 8;
    LONG screenCx = 640;
    LONG screenCy = 480;
    GINFOSEG infoSeg{{}, 1, 4};

    void Record(std::string line)
    {
        if (journaling)
            journal.push_back(std::move(line));
    }
};

struct FakeSaverHost::Scope {
    FakeSaverHost host;
    Scope() : previous(current) { current = &host; }
    ~Scope() { current = previous; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    FakeSaverHost* previous;
};
