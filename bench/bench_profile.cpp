// SPDX-License-Identifier: MIT
// What the profile store and the free-memory query cost: a query reads and
// parses the whole file, a save rewrites it with two fsyncs, and the sampler
// asks for MemAvailable every second (or up to 512 times per bean count).
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "platform/linux_control_program.h"
#include "platform/profile_store.h"

namespace fs = std::filesystem;

namespace {

NationalSettings NoNationalSettings() { return {}; }

// A profile as the program leaves it, with a few hand-written sections around.
struct TypicalProfile {
    TypicalProfile()
    {
        char pattern[] = "/tmp/bench-profile-XXXXXX";
        folder = mkdtemp(pattern);
        std::ofstream(folder / "profile.ini") << "; settings\n[System]\nVersion = 10\nPorts = emulated\n\n"
                                                 "[PM_National]\niDate = 1\nsDate = .\n\n"
                                                 "[Orvane]\nPosition = hex:51030000cd020000fb030000fb020000\n"
                                                 "Config = hex:010000040000010001000100010001002c01\n";
    }
    ~TypicalProfile() { fs::remove_all(folder); }
    fs::path folder;
};

void BM_QueryProfileData(benchmark::State& state)
{
    const TypicalProfile profile;
    ProfileStore store((profile.folder / "profile.ini").string(), NoNationalSettings);
    BYTE rect[16];
    for (auto _ : state) {
        ULONG size = sizeof rect;
        benchmark::DoNotOptimize(store.QueryProfileData(HINI_USERPROFILE, "Orvane", "Position", rect, &size));
    }
}
BENCHMARK(BM_QueryProfileData);

void BM_WriteProfileData(benchmark::State& state)
{
    const TypicalProfile profile;
    ProfileStore store((profile.folder / "profile.ini").string(), NoNationalSettings);
    BYTE rect[16] = {};
    for (auto _ : state) {
        ++rect[0];
        benchmark::DoNotOptimize(store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Position", rect, sizeof rect));
    }
}
BENCHMARK(BM_WriteProfileData)->Unit(benchmark::kMillisecond);

void BM_MemAvail(benchmark::State& state)
{
    LinuxControlProgramService program;
    uint64_t bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(program.MemAvail(&bytes));
}
BENCHMARK(BM_MemAvail);

} // namespace

BENCHMARK_MAIN();
