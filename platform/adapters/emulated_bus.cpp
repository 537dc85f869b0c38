// SPDX-License-Identifier: MIT
// The emulated port bus and the machine it is built from: which adapters sit
// on it and which one drives the screen.
#include "emulated_bus.h"

#include <algorithm>
#include <cctype>

#include "port_request.h"

namespace {

enum class Family { Vga, Dac8514, Mono }; // adapters of one family share their ports

struct AdapterKind {
    const char* name;
    Family family;
    std::unique_ptr<EmulatedDevice> (*make)();
};

//                              name             family            builds
constexpr AdapterKind KINDS[] = {
    {"vga", Family::Vga, [] { return MakeEmulatedVga(); }},
    {"8514", Family::Dac8514, [] { return MakeEmulated8514(); }},
    {"mono", Family::Mono, [] { return MakeEmulatedMono(MonoMode::Text); }},
    {"mono-graphics", Family::Mono, [] { return MakeEmulatedMono(MonoMode::Graphics); }},
};

const AdapterKind* FindKind(const std::string& name)
{
    for (const AdapterKind& kind : KINDS)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// The lower-case words of text, split at commas and blanks.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text + ",") {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return words;
}

// Where in kinds the adapter of family sits, appending kind when none does.
size_t PlaceOf(std::vector<const AdapterKind*>& kinds, const AdapterKind& kind)
{
    auto same = [&](const AdapterKind* k) { return k->family == kind.family; };
    auto found = std::find_if(kinds.begin(), kinds.end(), same);
    if (found != kinds.end())
        return static_cast<size_t>(found - kinds.begin());
    kinds.push_back(&kind);
    return kinds.size() - 1;
}

} // namespace

EmulatedBus::EmulatedBus(std::vector<std::unique_ptr<EmulatedDevice>> devices, EmulatedDevice* screen,
                         DarkObserver observer)
    : devices_(std::move(devices)), screen_(screen), observer_(std::move(observer))
{
}

USHORT EmulatedBus::Access(USHORT reserved, USHORT release, USHORT first, USHORT last)
{
    if (!WellFormedPortRequest(reserved, release, first, last))
        return ERROR_INVALID_PARAMETER;
    if (release == PORTS_RELEASE)
        ReportScreen();
    return 0;
}

BYTE EmulatedBus::In(USHORT port)
{
    std::lock_guard<std::mutex> lock(mutex_);
    EmulatedDevice* device = Find(port);
    return device ? device->In(port) : 0xFF;
}

void EmulatedBus::Out(USHORT port, BYTE value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (EmulatedDevice* device = Find(port))
        device->Out(port, value);
}

EmulatedDevice* EmulatedBus::Find(USHORT port) const
{
    for (const auto& device : devices_)
        if (device->Decodes(port))
            return device.get();
    return nullptr;
}

// A burst of port access ends with its release: the cheapest moment at which
// the screen can follow the adapter at once.
void EmulatedBus::ReportScreen()
{
    std::lock_guard<std::mutex> lock(mutex_);
    bool dark = screen_ != nullptr && screen_->OutputDark();
    if (dark == reportedDark_)
        return;
    reportedDark_ = dark;
    if (observer_)
        observer_(dark);
}

std::unique_ptr<EmulatedBus> MakeEmulatedBus(const std::string& adapters, const std::string& display,
                                             DarkObserver observer)
{
    std::vector<const AdapterKind*> kinds;
    for (const std::string& name : Words(adapters))
        if (const AdapterKind* kind = FindKind(name))
            PlaceOf(kinds, *kind);
    std::vector<std::string> screenName = Words(display);
    const AdapterKind* screenKind = screenName.size() == 1 ? FindKind(screenName[0]) : nullptr;
    size_t screenPlace = screenKind ? PlaceOf(kinds, *screenKind) : kinds.size();

    std::vector<std::unique_ptr<EmulatedDevice>> devices;
    for (const AdapterKind* kind : kinds)
        devices.push_back(kind->make());
    EmulatedDevice* screen = screenPlace < devices.size() ? devices[screenPlace].get() : nullptr;
    return std::make_unique<EmulatedBus>(std::move(devices), screen, std::move(observer));
}
