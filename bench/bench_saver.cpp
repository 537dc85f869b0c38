// SPDX-License-Identifier: MIT
// What the saver costs on the hot paths: one input message through the hook
// (every application's input waits for it) and one ADVANCESAVER tick. Runs on
// a private data area with the recording host, its journal off; no adapter is
// flagged, so no port is touched.
#include <benchmark/benchmark.h>

#include "fake_saver_host.h"
#include "input_hook.h"
#include "shared_data.h"
#include "tessmir.h"

namespace {

void Install()
{
    // A 1024 x 768 desktop in the foreground, hook always accepted; nothing
    // journaled, so the loop measures the library alone.
    static TessmirShared area;
    static FakeSaverHost host;
    host.journaling = false;
    host.screenCx = 1024;
    host.screenCy = 768;
    host.infoSeg = {{}, 1, 16};
    FakeSaverHost::current = &host;
    InitialiseSaverData(area);
    UseSaverData(&area);
    INSTALLSAVER();
    ADJUSTSAVER(1, 32767, 0, 0, 0, 0);
}

void RunHook(benchmark::State& state, QMSG first, QMSG second)
{
    Install();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SaverInputHook(0, &first, 1));
        benchmark::DoNotOptimize(SaverInputHook(0, &second, 1));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

QMSG Message(USHORT msg, MPARAM mp1 = 0)
{
    QMSG qmsg{};
    qmsg.msg = msg;
    qmsg.mp1 = mp1;
    return qmsg;
}

void BM_HookKey(benchmark::State& state) { RunHook(state, Message(WM_CHAR), Message(WM_CHAR)); }
void BM_HookPointerMove(benchmark::State& state)
{
    RunHook(state, Message(WM_MOUSEMOVE, MPFROM2SHORT(100, 200)), Message(WM_MOUSEMOVE, MPFROM2SHORT(101, 200)));
}
void BM_HookPointerResting(benchmark::State& state)
{
    RunHook(state, Message(WM_MOUSEMOVE, MPFROM2SHORT(100, 200)), Message(WM_MOUSEMOVE, MPFROM2SHORT(100, 200)));
}
void BM_HookOtherMessage(benchmark::State& state) { RunHook(state, Message(WM_TIMER), Message(WM_PAINT)); }

void BM_AdvanceSaver(benchmark::State& state)
{
    Install();
    int ticks = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ADVANCESAVER());
        if (++ticks == 30000) { // never let it run out: blanking is not what is measured
            ADJUSTSAVER(1, 32767, 0, 0, 0, 0);
            ticks = 0;
        }
    }
}

} // namespace

BENCHMARK(BM_HookKey);
BENCHMARK(BM_HookPointerMove);
BENCHMARK(BM_HookPointerResting);
BENCHMARK(BM_HookOtherMessage);
BENCHMARK(BM_AdvanceSaver);
BENCHMARK_MAIN();
