// SPDX-License-Identifier: MIT
// Helper of the damaged-profile drill (tests/e2e/test_drill_profile_damage.sh):
// makes damaged and random profiles, saves into them through the real store
// as orvane's SaveSettings does, and checks what a save kept.
//
//   drill_profile_damage make DIR COUNT SEED  DIR/N/orvane/profile.ini for N < COUNT,
//                                             each with DIR/N/intent: whether its
//                                             Position and Config are meant to be
//                                             "damaged", "valid" or "either"
//   drill_profile_damage store PROFILE        reads both entries as orvane does and
//                                             saves them back through the store (the
//                                             stored ones, else stand-ins), then checks
//   drill_profile_damage position PROFILE     prints the stored frame rectangle:
//                                             xLeft yBottom xRight yTop
//   drill_profile_damage check OLD NEW INTENT RIGHT TOP
//                                             checks a save orvane made; RIGHT and TOP
//                                             are the edges of its default frame
//
// A save keeps every line of the old file byte for byte but the Position and
// Config lines it rewrote, and adds nothing but those lines and a new [Orvane]
// header; an entry the store reads whole (16 or 18 bytes) is used, a damaged
// one gives way to the defaults.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/profile_store.h"

namespace fs = std::filesystem;

namespace {

struct Rect {
    int32_t xLeft, yBottom, xRight, yTop;
};
static_assert(sizeof(Rect) == 16);
using Config = std::array<uint16_t, 9>;
static_assert(sizeof(Config) == 18);

//                             interval minimum bean saver 8514 vga ega mono delay
constexpr Config DEFAULT_CONFIG = {1, 1024, 0, 1, 1, 1, 1, 1, 300};
// What the store path saves where Position is damaged (orvane works its
// default out from the screen and the clock text).
constexpr Rect standInRect = {700, 600, 900, 640};

NationalSettings NoNationalSettings() { return {}; }

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

template <typename Record>
std::string HexOf(const Record& record)
{
    static const char digits[] = "0123456789abcdef";
    std::string text = "hex:";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// The entry as LoadSettings takes it: exactly the record's size, or nothing.
template <typename Record>
std::optional<Record> Stored(ProfileStore& store, const char* key)
{
    Record record{};
    ULONG size = sizeof record;
    if (!store.QueryProfileData(HINI_USERPROFILE, "Orvane", key, &record, &size) || size != sizeof record)
        return std::nullopt;
    return record;
}

// ---- making damaged profiles ------------------------------------------------

struct Maker {
    std::mt19937 random;

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    std::string Bytes(size_t count, int lowest = 0)
    {
        std::string bytes;
        for (size_t i = 0; i < count; ++i)
            bytes += static_cast<char>(lowest + Below(256 - lowest));
        return bytes;
    }
    std::string Printable(size_t count)
    {
        static const char pool[] = "abcXYZ019 =[];#\t\"hex:Position Config Orvane";
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += pool[Below(sizeof pool - 1)];
        return text;
    }
    Rect SomeRect()
    {
        const int32_t x = Below(3000) - 1000, y = Below(3000) - 1000;
        return {x, y, x + 10 + Below(400), y + 10 + Below(60)};
    }
    Config SomeConfig()
    {
        return {static_cast<uint16_t>(1 + Below(5)), static_cast<uint16_t>(Below(65536)), 0,
                static_cast<uint16_t>(Below(2)), static_cast<uint16_t>(Below(2)), static_cast<uint16_t>(Below(2)),
                static_cast<uint16_t>(Below(2)), static_cast<uint16_t>(Below(2)), static_cast<uint16_t>(60 + Below(3600))};
    }
    // A value that is not 16 or 18 whole bytes of hex.
    std::string BadHex(const std::string& good)
    {
        switch (Below(6)) {
        case 0: return good.substr(0, 4 + Below(static_cast<int>(good.size()) - 4)); // cut short
        case 1: return good + "0";                                                    // odd digits
        case 2: return good.substr(0, 10) + "zz" + good.substr(12);                   // not hex
        case 3: return good.substr(0, 8) + " " + good.substr(8);                      // a blank inside
        case 4: return good + "00";                                                   // a byte too many
        default: return "";                                                           // empty
        }
    }
};

// One damaged profile: its text, and what its two entries are meant to be.
struct Damaged {
    std::string text;
    const char* position;
    const char* config;
};

// Lines a save must keep, around whatever else the profile holds.
std::string Keepers(int n)
{
    return "; drill profile " + std::to_string(n) + ", kept by every save\n[Other]\nkey = value\n";
}

Damaged MakeOne(Maker& m, int n)
{
    const std::string position = HexOf(m.SomeRect()), config = HexOf(m.SomeConfig());
    const std::string keep = Keepers(n);
    switch (n % 10) {
    case 0: // random bytes, nothing but
        return {m.Bytes(m.Below(4096)), "damaged", "damaged"};
    case 1: // truncated or broken hex
        return {keep + "[Orvane]\nPosition = " + m.BadHex(position) + "\nConfig = " + m.BadHex(config) +
                    "\nExtra = 1\n",
                "damaged", "damaged"};
    case 2: // a huge line before the entries, and one in place of Config
        return {keep + "; " + m.Printable(20000) + "\n[Orvane]\nPosition = " + position + "\nConfig = " + config +
                    std::string(20000, '0') + "\n",
                "valid", "damaged"};
    case 3: { // NULs in a header, in a value and in another line
        std::string text = keep + "[Orv" + std::string(1, '\0') + "ane]\nPosition = " + position + "\n[Orvane]\n" +
                           "Position = " + position.substr(0, 9) + std::string(1, '\0') + position.substr(9) +
                           "\nConfig = " + config + "\nnul" + std::string(3, '\0') + "line\n";
        return {text, "damaged", "valid"};
    }
    case 4: // CRLF, LF and lone CR mixed, the file cut after a CR
        return {"[Other]\r\nkey = value\r\n[Orvane]\r\nPosition = " + position + "\r\nMid = a\rb\n" +
                    "Config = " + config + "\r",
                "valid", "valid"};
    case 5: { // duplicated sections and keys: the first one counts
        const bool firstDamaged = m.Below(2) == 0;
        const std::string first = firstDamaged ? m.BadHex(position) : position;
        const std::string second = firstDamaged ? position : m.BadHex(position);
        return {keep + "[Orvane]\nPosition = " + first + "\nPosition = " + second + "\n[Other]\nx = 1\n[Orvane]\n" +
                    "Config = " + config + "\nConfig = " + m.BadHex(config) + "\n[Orvane]\nPosition = " + position +
                    "\n",
                firstDamaged ? "damaged" : "valid", "valid"};
    }
    case 6: // sections without keys, and the entries outside any section
        return {"Position = " + position + "\nConfig = " + config + "\n[Orvane]\n[Orvane]\n\n[Empty]\n" + keep +
                    "[Orvane]",
                "damaged", "damaged"};
    case 7: // random printable lines around valid entries
        return {m.Printable(m.Below(300)) + "\n" + keep + "[Orvane]\n" + m.Printable(40) + "\nPosition = " +
                    position + "\n" + m.Printable(m.Below(300)) + "\nConfig = " + config + "\n" +
                    m.Printable(m.Below(300)),
                "either", "either"};
    case 9: { // a whole rectangle at the ends of the 32-bit range
        const Rect edge = {INT32_MAX - m.Below(100), INT32_MIN + m.Below(100), INT32_MIN + m.Below(100),
                           INT32_MAX - m.Below(100)};
        return {keep + "[Orvane]\nPosition = " + HexOf(edge) + "\nConfig = " + config + "\n", "valid", "valid"};
    }
    default: // random bytes with valid entries inside
        return {m.Bytes(m.Below(1000), 1) + "\n[Orvane]\nPosition = " + position + "\nConfig = " + config + "\n" +
                    m.Bytes(m.Below(1000)),
                "either", "either"};
    }
}

int Make(const fs::path& dir, int count, unsigned seed)
{
    Maker maker{std::mt19937(seed)};
    for (int n = 0; n < count; ++n) {
        const Damaged damaged = MakeOne(maker, n);
        fs::create_directories(dir / std::to_string(n) / "orvane");
        WriteFile(dir / std::to_string(n) / "orvane" / "profile.ini", damaged.text);
        WriteFile(dir / std::to_string(n) / "intent", std::string(damaged.position) + " " + damaged.config + "\n");
    }
    return 0;
}

// ---- checking a save ----------------------------------------------------------

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
        lines.push_back(text.substr(begin, end - begin));
    lines.push_back(text.substr(begin));
    return lines;
}

std::string KeyOf(const std::string& line)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return "";
    std::string key = line.substr(0, equals);
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t") + 1);
    return key;
}

bool IsSavedEntry(const std::string& line) { return KeyOf(line) == "Position" || KeyOf(line) == "Config"; }

// Which lines of a and b a longest common subsequence of lines uses.
void CommonLines(const std::vector<std::string>& a, const std::vector<std::string>& b, std::vector<bool>& inA,
                 std::vector<bool>& inB)
{
    std::vector<std::vector<int>> length(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            length[i][j] = a[i] == b[j] ? length[i + 1][j + 1] + 1 : std::max(length[i + 1][j], length[i][j + 1]);
    inA.assign(a.size(), false);
    inB.assign(b.size(), false);
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            inA[i++] = inB[j++] = true;
        } else if (length[i + 1][j] >= length[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
}

bool Fail(const std::string& why)
{
    std::fprintf(stderr, "%s\n", why.c_str());
    return false;
}

bool KeepsEveryOtherLine(const std::string& before, const std::string& after)
{
    const std::vector<std::string> old = Lines(before), now = Lines(after);
    std::vector<bool> oldKept, nowOld;
    CommonLines(old, now, oldKept, nowOld);
    int rewritten = 0;
    for (size_t i = 0; i < old.size(); ++i)
        if (!oldKept[i] && (!IsSavedEntry(old[i]) || ++rewritten > 2))
            return Fail("old line " + std::to_string(i + 1) + " is gone: " + old[i].substr(0, 80));
    for (size_t j = 0; j < now.size(); ++j)
        if (!nowOld[j] && !IsSavedEntry(now[j]) && now[j] != "[Orvane]" && !now[j].empty())
            return Fail("new line " + std::to_string(j + 1) + " was never written by a save: " + now[j].substr(0, 80));
    return true;
}

// The entry meant as intent says is read as the store reads it.
bool AsIntended(const std::string& intent, bool stored, const char* key)
{
    if (intent == "either" || (intent == "valid") == stored)
        return true;
    return Fail(std::string(key) + " is meant to be " + intent + " but the store reads it as " +
                (stored ? "valid" : "damaged"));
}

struct Saved {
    std::optional<Rect> position;
    std::optional<Config> config;
};

// Both entries of a profile as orvane would load them.
Saved Load(const fs::path& profile)
{
    ProfileStore store(profile.string(), NoNationalSettings);
    return {Stored<Rect>(store, "Position"), Stored<Config>(store, "Config")};
}

// What orvane's save of old must have kept and written; positionRule checks
// the new rectangle against the stored one (or its absence).
template <typename PositionRule>
bool CheckSave(const std::string& oldText, const fs::path& oldProfile, const fs::path& newProfile,
               const std::string& intent, PositionRule positionRule)
{
    const Saved before = Load(oldProfile), after = Load(newProfile);
    std::istringstream meant(intent);
    std::string positionIntent, configIntent;
    meant >> positionIntent >> configIntent;
    if (!AsIntended(positionIntent, before.position.has_value(), "Position") ||
        !AsIntended(configIntent, before.config.has_value(), "Config"))
        return false;
    if (!after.position || !after.config)
        return Fail("the save left no whole Position and Config");
    if (*after.config != before.config.value_or(DEFAULT_CONFIG))
        return Fail("Config is neither the stored record nor the defaults");
    if (!positionRule(before.position, *after.position))
        return Fail("Position is neither the stored rectangle nor the default place");
    if (!KeepsEveryOtherLine(oldText, ReadFile(newProfile)))
        return false;
    std::printf("position %s config %s\n", before.position ? "stored" : "default", before.config ? "stored" : "default");
    return true;
}

// orvane fits a stored rectangle to the clock text, keeping its height, its
// vertical place and one of its side edges; its default frame ends at the
// given right and top edges.
int CheckProgramSave(const fs::path& oldProfile, const fs::path& newProfile, const fs::path& intent, int32_t right,
                     int32_t top)
{
    const auto rule = [&](const std::optional<Rect>& stored, const Rect& saved) {
        if (!stored)
            return saved.xRight == right && saved.yTop == top;
        return saved.yBottom == stored->yBottom && saved.yTop == stored->yTop &&
               (saved.xLeft == stored->xLeft || saved.xRight == stored->xRight);
    };
    return CheckSave(ReadFile(oldProfile), oldProfile, newProfile, ReadFile(intent), rule) ? 0 : 1;
}

// Loads and saves as orvane does, through the store, on a copy of the profile.
int StoreSave(const fs::path& profile)
{
    const fs::path copy = profile.parent_path() / "saved" / "profile.ini";
    fs::create_directories(copy.parent_path());
    fs::copy_file(profile, copy, fs::copy_options::overwrite_existing);
    const Saved before = Load(copy);
    const Rect rect = before.position.value_or(standInRect);
    const Config config = before.config.value_or(DEFAULT_CONFIG);
    ProfileStore store(copy.string(), NoNationalSettings);
    if (!store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Position", &rect, sizeof rect) ||
        !store.WriteProfileData(HINI_USERPROFILE, "Orvane", "Config", &config, sizeof config))
        return Fail("the store refused the save"), 1;
    const auto rule = [](const std::optional<Rect>& stored, const Rect& saved) {
        const Rect expected = stored.value_or(standInRect);
        return std::memcmp(&saved, &expected, sizeof saved) == 0;
    };
    const fs::path intent = profile.parent_path().parent_path() / "intent";
    return CheckSave(ReadFile(profile), profile, copy, ReadFile(intent), rule) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "make" && argc == 5)
        return Make(argv[2], std::atoi(argv[3]), static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    if (mode == "store" && argc == 3)
        return StoreSave(argv[2]);
    if (mode == "position" && argc == 3) {
        const std::optional<Rect> rect = Load(argv[2]).position;
        if (rect)
            std::printf("%d %d %d %d\n", rect->xLeft, rect->yBottom, rect->xRight, rect->yTop);
        return rect ? 0 : 1;
    }
    if (mode == "check" && argc == 7)
        return CheckProgramSave(argv[2], argv[3], argv[4], std::atoi(argv[5]), std::atoi(argv[6]));
    std::fprintf(stderr, "usage: %s make DIR COUNT SEED | store PROFILE | position PROFILE | check OLD NEW INTENT RIGHT TOP\n", argv[0]);
    return 2;
}
