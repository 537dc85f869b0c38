// SPDX-License-Identifier: MIT
// Fuzzes the saver's state machine: a random stream of input messages for
// SaverInputHook, interleaved with ticks, new settings, installs, removals and
// changes of the foreground screen group, on a private data area, with the
// emulated adapters on the port bus. After every step the library's state
// must equal a small model of the countdown and hook tables, the hook must
// have returned FALSE, the dispatch lock must be free again, and, while every
// adapter flag stays on, each adapter is dark exactly while screenBlanked is.
//
// Input: a stream of steps, the first byte of each choosing its kind, the
// following bytes its arguments; the first byte of all says whether the
// adapter flags stay on (from the first step, with the countdown at -1).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "emulated_bus.h"
#include "fake_saver_host.h"
#include "input_hook.h"
#include "platform/saver_host.h"
#include "shared_data.h"
#include "tessmir.h"

namespace {

void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The system as the fuzzer scripts it: the recording host with a module of
// its own.
constexpr HMODULE MODULE = 0x2A;

// How many times the hook was released, each exactly as it was set.
size_t ReleasesAsSet(const FakeSaverHost& host, bool* allAsSet)
{
    const std::string asSet = "WinReleaseHook 0 0 HK_INPUT " + std::to_string(MODULE);
    size_t releases = 0;
    for (const std::string& line : host.journal) {
        if (line.starts_with("WinReleaseHook") || line.starts_with("(released")) {
            releases += line.starts_with("WinReleaseHook");
            *allAsSet = *allAsSet && line == asSet;
        }
    }
    return releases;
}

// The library's state as the countdown and hook tables say it must be.
struct Model {
    int16_t countdown = -1;
    int16_t reload = 32767;
    uint16_t enabled = 0;
    uint16_t flags[4] = {};
    uint16_t blanked = 0;
    uint16_t hold = 0;
    int16_t lastX = 0, lastY = 0;
    int16_t cx = 0, cy = 0;
    uint16_t hookInstalled = 0;
    uint16_t osMajor = 0;

    void Activity()
    {
        countdown = reload;
        blanked = 0;
    }

    void Tick(const GINFOSEG& seg)
    {
        if (hold || blanked || !enabled)
            return;
        if (countdown > 0)
            --countdown;
        if (countdown != 0)
            return;
        if (seg.sgCurrent == 1 || (osMajor < 20 && seg.sgCurrent >= seg.sgMax))
            blanked = 1;
    }

    void Pointer(int16_t x, int16_t y)
    {
        if (x == lastX && y == lastY)
            return;
        hold = 0;
        const bool rightColumn = x > static_cast<int16_t>(cx - 2);
        if (rightColumn && y < 2) {
            hold = 1;
        } else if (rightColumn && y > static_cast<int16_t>(cy - 4)) {
            blanked = 1;
        } else {
            lastX = x;
            lastY = y;
            Activity();
        }
    }

    void Message(USHORT msg, MPARAM mp1)
    {
        switch (msg) {
        case WM_MOUSEMOVE:
            Pointer(static_cast<int16_t>(mp1 & 0xFFFF), static_cast<int16_t>(mp1 >> 16));
            break;
        case WM_BUTTON1DOWN: case WM_BUTTON1UP: case WM_BUTTON2DOWN: case WM_BUTTON2UP:
        case WM_BUTTON3DOWN: case WM_BUTTON3UP: case WM_CHAR: case WM_VIOCHAR:
            Activity();
            break;
        }
    }
};

void CompareWithModel(TessmirShared& data, const Model& model)
{
    Require(data.countdown == model.countdown, "countdown as the tables say");
    Require(data.countdownReload == model.reload, "countdownReload as the tables say");
    Require(data.saverEnabled == model.enabled, "saverEnabled as last adjusted");
    Require(data.blank8514 == model.flags[0] && data.blankVGA == model.flags[1] && data.blankEGA == model.flags[2] &&
                data.blankMono == model.flags[3],
            "adapter flags as last adjusted");
    Require(data.screenBlanked == model.blanked, "screenBlanked as the tables say");
    Require(data.cornerHold == model.hold, "cornerHold as the tables say");
    Require(data.lastPointerX == model.lastX && data.lastPointerY == model.lastY, "remembered pointer position");
    Require(data.screenCx == model.cx && data.screenCy == model.cy, "screen size from the last install");
    Require(data.hookInstalled == model.hookInstalled, "hookInstalled from the last install");
    Require(data.osMajorVersion == model.osMajor, "version from the last install");
}

// The properties that hold whatever the model says.
void CheckInvariants(TessmirShared& data, const Model& before, bool holdCornerMove)
{
    Require(data.countdown >= -1 || data.countdown == data.countdownReload,
            "countdown below -1 only as a delay that ADJUSTSAVER set");
    Require(data.screenBlanked <= 1 && data.cornerHold <= 1, "the library stores only 0 and 1 in its flags");
    Require(before.hold != 0 || data.cornerHold == 0 || holdCornerMove, "cornerHold is set only by a hold-corner move");
    Require(pthread_mutex_trylock(&data.dispatchLock) == 0, "the dispatch lock is free between calls");
    pthread_mutex_unlock(&data.dispatchLock);
}

// A position near the corners, at the remembered one, or anywhere.
MPARAM PointerPosition(FuzzedDataProvider& input, const Model& model)
{
    const int16_t xs[] = {static_cast<int16_t>(model.cx - 1), static_cast<int16_t>(model.cx - 2), model.cx,
                          model.lastX, 0, input.ConsumeIntegral<int16_t>()};
    const int16_t ys[] = {0, 1, 2, static_cast<int16_t>(model.cy - 3), static_cast<int16_t>(model.cy - 4),
                          model.lastY, input.ConsumeIntegral<int16_t>()};
    const auto x = xs[input.ConsumeIntegralInRange<size_t>(0, std::size(xs) - 1)];
    const auto y = ys[input.ConsumeIntegralInRange<size_t>(0, std::size(ys) - 1)];
    return MPFROM2SHORT(static_cast<USHORT>(x), static_cast<USHORT>(y));
}

uint16_t Delay(FuzzedDataProvider& input)
{
    const uint16_t delays[] = {0, 1, 2, 3, 300, 32767, 32768, 65535, input.ConsumeIntegral<uint16_t>()};
    return delays[input.ConsumeIntegralInRange<size_t>(0, std::size(delays) - 1)];
}

struct Machine {
    std::vector<EmulatedDevice*> adapters; // 8514/A, VGA, monochrome
    std::unique_ptr<EmulatedBus> bus;

    Machine()
    {
        std::vector<std::unique_ptr<EmulatedDevice>> devices;
        devices.push_back(MakeEmulated8514());
        devices.push_back(MakeEmulatedVga());
        devices.push_back(MakeEmulatedMono(MonoMode::Text));
        for (auto& device : devices)
            adapters.push_back(device.get());
        bus = std::make_unique<EmulatedBus>(std::move(devices), adapters[1], [](bool) {});
    }

    bool AllDarkAre(bool dark) const
    {
        for (const EmulatedDevice* adapter : adapters)
            if (adapter->OutputDark() != dark)
                return false;
        return true;
    }
};

FakeSaverHost& Host()
{
    static FakeSaverHost host;
    return host;
}

// The first INSTALLSAVER of the process points the library at the scripted
// information segment for good; every input then starts from a fresh area.
void StartFresh(TessmirShared& area)
{
    InitialiseSaverData(area);
    UseSaverData(&area);
    [[maybe_unused]] static const bool attached = (FakeSaverHost::current = &Host(), INSTALLSAVER(), true);
    Host() = FakeSaverHost{};
    Host().module = MODULE;
    InitialiseSaverData(area);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TessmirShared area;
    StartFresh(area);
    Machine machine;
    SetPortBus(machine.bus.get());
    FakeSaverHost& host = Host();
    Model model;

    FuzzedDataProvider input(data, size);
    const bool flagsStayOn = input.ConsumeBool();
    if (flagsStayOn) {
        model.enabled = 1;
        model.reload = model.countdown;
        model.flags[0] = model.flags[1] = model.flags[2] = model.flags[3] = 1;
        ADJUSTSAVER(1, static_cast<uint16_t>(model.countdown), 1, 1, 1, 1);
    }
    for (int step = 0; step < 2000 && input.remaining_bytes() > 0; ++step) {
        const Model before = model;
        bool holdCornerMove = false;
        switch (input.ConsumeIntegralInRange<int>(0, 5)) {
        case 0: { // an input message, mostly one of the twelve the hook looks at
            USHORT msg = input.ConsumeBool() ? static_cast<USHORT>(WM_MOUSEMOVE + input.ConsumeIntegralInRange(0, 11))
                                             : input.ConsumeIntegral<USHORT>();
            MPARAM mp1 = msg == WM_MOUSEMOVE ? PointerPosition(input, model) : input.ConsumeIntegral<MPARAM>();
            QMSG qmsg{input.ConsumeIntegral<HWND>(), msg, mp1, input.ConsumeIntegral<MPARAM>(), 0, {}};
            model.Message(msg, mp1);
            holdCornerMove = model.hold != 0 && msg == WM_MOUSEMOVE;
            Require(SaverInputHook(0, &qmsg, input.ConsumeIntegral<USHORT>()) == FALSE, "the hook returns FALSE");
            break;
        }
        case 1:
            model.Tick(host.infoSeg);
            Require(ADVANCESAVER() == model.blanked, "ADVANCESAVER returns screenBlanked");
            break;
        case 2: {
            uint16_t enabled = input.ConsumeIntegralInRange<uint16_t>(0, 2);
            uint16_t delay = Delay(input);
            uint16_t flags[4];
            for (uint16_t& flag : flags)
                flag = flagsStayOn ? 1 : input.ConsumeIntegralInRange<uint16_t>(0, 2);
            model.enabled = enabled;
            model.countdown = model.reload = static_cast<int16_t>(delay);
            std::copy(std::begin(flags), std::end(flags), model.flags);
            Require(ADJUSTSAVER(enabled, delay, flags[0], flags[1], flags[2], flags[3]) == 1, "ADJUSTSAVER returns 1");
            break;
        }
        case 3: {
            host.modHandleResult = input.ConsumeIntegralInRange<USHORT>(0, 3) == 0 ? 1 : 0;
            host.setHookResult = input.ConsumeIntegralInRange<BOOL>(0, 3) == 0 ? FALSE : TRUE;
            const USHORT versions[] = {10 << 8, 20 << 8, 19 << 8 | 99, input.ConsumeIntegral<USHORT>()};
            host.version = versions[input.ConsumeIntegralInRange<size_t>(0, 3)];
            host.screenCx = input.ConsumeBool() ? 640 : input.ConsumeIntegral<int16_t>();
            host.screenCy = input.ConsumeBool() ? 480 : input.ConsumeIntegral<int16_t>();
            model.hookInstalled = 0;
            if (host.modHandleResult == 0) {
                model.hookInstalled = static_cast<uint16_t>(host.setHookResult);
                model.osMajor = host.version >> 8;
                model.cx = static_cast<int16_t>(host.screenCx);
                model.cy = static_cast<int16_t>(host.screenCy);
            }
            Require(INSTALLSAVER() == model.hookInstalled, "INSTALLSAVER returns whether the hook is in place");
            break;
        }
        case 4: {
            host.journal.clear();
            Require(REMOVESAVER() == model.hookInstalled, "REMOVESAVER returns what INSTALLSAVER stored");
            bool asSet = true;
            Require(ReleasesAsSet(host, &asSet) == (model.hookInstalled ? 1u : 0u) && asSet,
                    "the hook is released, as it was set, exactly when it was installed");
            break;
        }
        case 5: // another screen group comes to the foreground
            host.infoSeg.sgCurrent = input.ConsumeIntegralInRange<BYTE>(0, 6);
            host.infoSeg.sgMax = input.ConsumeIntegralInRange<BYTE>(0, 6);
            break;
        }
        CompareWithModel(area, model);
        CheckInvariants(area, before, holdCornerMove);
        if (flagsStayOn)
            Require(machine.AllDarkAre(model.blanked != 0), "every adapter is dark exactly while the screen is blanked");
    }
    SetPortBus(nullptr);
    return 0;
}
