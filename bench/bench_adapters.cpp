// SPDX-License-Identifier: MIT
// What one blank and one restore cost on the emulated machine: each adapter
// family's pair of routines, and all four in dispatch order as BlankScreen
// and UnblankScreen run them. The palettes move 1 + 768 + 1 + 768 and 1 + 768
// bytes; the monochrome blank busy-waits for a retrace of the emulated beam.
#include <benchmark/benchmark.h>

#include <memory>

#include "emulated_bus.h"
#include "adapter_routines.h"
#include "shared_data.h"

namespace {

// A VGA driving the screen, an 8514/A and a monochrome adapter in text mode.
void UseEmulatedMachine()
{
    static TessmirShared area;
    static std::unique_ptr<EmulatedBus> bus = MakeEmulatedBus("vga, 8514, mono", "vga", nullptr);
    InitialiseSaverData(area);
    UseSaverData(&area);
    SetPortBus(bus.get());
}

void Pair(benchmark::State& state, void (*blank)(), void (*restore)())
{
    UseEmulatedMachine();
    for (auto _ : state) {
        blank();
        restore();
    }
}

void BlankAndRestoreAll()
{
    Blank8514Dac();
    BlankVgaDac();
    BlankEgaAttr();
    BlankMonoCrtc();
    Restore8514Dac();
    RestoreVgaDac();
    UnblankEgaAttr();
    UnblankMonoCrtc();
}

void BM_Palette8514(benchmark::State& state) { Pair(state, Blank8514Dac, Restore8514Dac); }
void BM_PaletteVga(benchmark::State& state) { Pair(state, BlankVgaDac, RestoreVgaDac); }
void BM_AttributeEga(benchmark::State& state) { Pair(state, BlankEgaAttr, UnblankEgaAttr); }
void BM_MonoCrtc(benchmark::State& state) { Pair(state, BlankMonoCrtc, UnblankMonoCrtc); }

void BM_AllFourAdapters(benchmark::State& state)
{
    UseEmulatedMachine();
    for (auto _ : state)
        BlankAndRestoreAll();
}

} // namespace

BENCHMARK(BM_Palette8514);
BENCHMARK(BM_PaletteVga);
BENCHMARK(BM_AttributeEga);
BENCHMARK(BM_MonoCrtc);
BENCHMARK(BM_AllFourAdapters);
BENCHMARK_MAIN();
