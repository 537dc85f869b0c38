// SPDX-License-Identifier: MIT
// Helper of the kill drill (tests/e2e/test_drill_profile_kill.sh): a forking
// driver that lets child processes save through the real profile store, as
// orvane's SaveSettings does, into a profile full of lines no save may touch,
// kills each child with SIGKILL at a random moment, and checks what it left.
//
//   drill_profile_saves drill PATH ROUNDS SEED   the drill; prints its figures,
//                                                exit 1 at the first broken rule
//   drill_profile_saves check PATH               prints "P C", the save numbers
//                                                the file holds; exit 1 unless it is
//                                                exactly a file those saves wrote
//
// Save number n writes Position as four 32-bit values n and then Config as
// nine 16-bit values n, each through its own atomic rewrite of the file.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "platform/profile_store.h"

namespace fs = std::filesystem;

namespace {

NationalSettings NoNationalSettings() { return {}; }

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "hex:";
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

template <typename Value>
std::string Repeated(Value value, int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    return bytes;
}

std::string PositionImage(uint32_t n) { return Repeated<uint32_t>(n, 4); }
std::string ConfigImage(uint32_t n) { return Repeated<uint16_t>(static_cast<uint16_t>(n), 9); }

// The whole file after Position save p and Config save c: the two entries sit
// between lines of every kind a save must keep as they are.
std::string Profile(uint32_t p, uint32_t c)
{
    return "; orvane's profile, kept by every save\n"
           "[PM_National]\r\niDate = 1\r\nsDate = \".\"\r\n\r\n"
           "[Orvane]\n"
           "Before = hex:00ff\n"
           "Position = " + Hex(PositionImage(p)) + "\n"
           "  # a comment between the entries\n"
           "Config\t=\t" + Hex(ConfigImage(c)) + "\n"
           "no equals sign here\n"
           "After = plain text\n\n"
           "[System]\nVersion = 10\n";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The save number an entry holds: its image must repeat one number throughout.
template <typename Value>
std::optional<uint32_t> NumberIn(const std::optional<std::string>& entry, int count)
{
    if (!entry || entry->size() != sizeof(Value) * count)
        return std::nullopt;
    Value first;
    std::memcpy(&first, entry->data(), sizeof first);
    if (*entry != Repeated<Value>(first, count))
        return std::nullopt;
    return first;
}

struct Saved {
    uint32_t position;
    uint32_t config;
};

// The save numbers of a file that is exactly one some saves wrote.
std::optional<Saved> SavedIn(const std::string& path)
{
    const ProfileStore store(path, NoNationalSettings);
    const std::optional<uint32_t> p = NumberIn<uint32_t>(store.Entry("Orvane", "Position"), 4);
    const std::optional<uint32_t> c = NumberIn<uint16_t>(store.Entry("Orvane", "Config"), 9);
    if (!p || !c || ReadFile(path) != Profile(*p, *c))
        return std::nullopt;
    return Saved{*p, *c};
}

void Save(ProfileStore& store, uint32_t n)
{
    const std::string position = PositionImage(n), config = ConfigImage(n);
    store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Position", position.data(), 16);
    store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Config", config.data(), 18);
}

// A child: saves numbers first, first + 1, ... until killed, telling the
// driver of each one it finished.
[[noreturn]] void SaveForever(const std::string& path, uint32_t first, int done)
{
    ProfileStore store(path, NoNationalSettings);
    for (uint32_t n = first;; ++n) {
        Save(store, n);
        if (write(done, "s", 1) != 1)
            _exit(1);
    }
}

long MicrosecondsOfOneSave(const std::string& path)
{
    constexpr int saves = 50;
    ProfileStore store(path, NoNationalSettings);
    const auto started = std::chrono::steady_clock::now();
    for (int n = 1; n <= saves; ++n)
        Save(store, n);
    const auto took = std::chrono::steady_clock::now() - started;
    return std::chrono::duration_cast<std::chrono::microseconds>(took).count() / saves;
}

void PauseMicroseconds(long us)
{
    const timespec pause{us / 1000000, us % 1000000 * 1000};
    nanosleep(&pause, nullptr);
}

// Whether after's Config can follow its Position when the child started at
// before.position + 1: it saved Position f, Config f, Position f + 1, ...
bool ConfigFits(const Saved& before, const Saved& after)
{
    const uint32_t f = before.position + 1;
    const auto low = [](uint32_t n) { return n & 0xFFFF; };
    if (after.position == before.position)
        return after.config == before.config;
    if (after.position == f)
        return after.config == before.config || after.config == low(f);
    return after.config == low(after.position - 1) || after.config == low(after.position);
}

int Fail(int round, const std::string& why, const std::string& path)
{
    std::fprintf(stderr, "round %d: %s\n%s\n", round, why.c_str(), ReadFile(path).c_str());
    return 1;
}

size_t Temporaries(const std::string& folder)
{
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().starts_with("profile.ini.saving-");
    return count;
}

int Drill(const std::string& path, int rounds, unsigned seed)
{
    const std::string folder = fs::path(path).parent_path();
    const long saveUs = MicrosecondsOfOneSave(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Profile(0, 0);
    std::mt19937 random(seed);
    // The kill comes after 0, 1 or 2 finished save numbers, somewhere in the
    // next two: most land inside a save, some between two.
    std::uniform_int_distribution<int> finished(0, 2);
    std::uniform_int_distribution<long> delay(0, 2 * saveUs);
    Saved before{0, 0};
    int changed = 0, halfway = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 1; round <= rounds; ++round) {
        int done[2];
        if (pipe(done) != 0)
            return Fail(round, "no pipe", path);
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0)
            SaveForever(path, before.position + 1, done[1]);
        close(done[1]);
        char saved;
        for (int saves = finished(random); saves > 0; --saves)
            if (read(done[0], &saved, 1) != 1)
                return Fail(round, "the child ended by itself", path);
        PauseMicroseconds(delay(random));
        kill(child, SIGKILL);
        close(done[0]);
        waitpid(child, nullptr, 0);

        const std::optional<Saved> after = SavedIn(path);
        if (!after)
            return Fail(round, "the profile is not one a finished save wrote", path);
        if (after->position < before.position || !ConfigFits(before, *after))
            return Fail(round, "the saves went back or Config does not match Position", path);
        const size_t temporaries = Temporaries(folder);
        if (temporaries > 1)
            return Fail(round, std::to_string(temporaries) + " temporary files lie beside the profile", path);
        halfway += static_cast<int>(temporaries);
        changed += after->position != before.position || after->config != before.config;
        before = *after;
    }
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    std::printf("rounds %d ms %lld save_us %ld changed %d halfway %d saves %u\n", rounds,
                static_cast<long long>(tookMs), saveUs, changed, halfway, before.position);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "drill" && argc > 4)
        return Drill(argv[2], std::atoi(argv[3]), static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    if (mode == "check") {
        const std::optional<Saved> saved = SavedIn(argv[2]);
        if (saved)
            std::printf("%u %u\n", saved->position, saved->config);
        return saved ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s drill PATH ROUNDS SEED | check PATH\n", argv[0]);
    return 2;
}
