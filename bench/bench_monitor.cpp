// SPDX-License-Identifier: MIT
// orvane's per-paint and per-sample work: formatting the clock line and the
// memory line, and one bean count against the real segment allocator.
#include <benchmark/benchmark.h>

#include "platform/cp_services.h"

#include "national_format.h"
#include "paint.h"
#include "sampler.h"
#include "settings.h"

namespace {

void BM_FormatNow(benchmark::State& state)
{
    std::snprintf(dateTimeFormat, sizeof dateTimeFormat, " %%m/%%d/%%y %%I:%%M:%%S %%p ");
    char buffer[64];
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatNow(buffer, 63));
}
BENCHMARK(BM_FormatNow);

void BM_FormatMemoryText(benchmark::State& state)
{
    char buffer[64];
    uint64_t bytes = 25769803776ull;
    for (auto _ : state) {
        FormatMemoryText(buffer, sizeof buffer, bytes, 1, 0);
        benchmark::DoNotOptimize(buffer);
        bytes += 4096;
    }
}
BENCHMARK(BM_FormatMemoryText);

// 512 segments of 64 KiB from the real allocator, published and freed.
void BM_BeanCount(benchmark::State& state)
{
    ConfigRecord.minimumSize = 1024;
    for (auto _ : state)
        CountFreeMemory();
    state.counters["freeKiB"] = static_cast<double>(freeBytes >> 10);
    state.counters["capped"] = countCapped.load();
}
BENCHMARK(BM_BeanCount)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
