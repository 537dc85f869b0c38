// SPDX-License-Identifier: MIT
// Fuzzes the profile: any text as the file, one entry set in it, then the
// same through the store on a real file. Whatever the text holds, nothing
// crashes, the entry written reads back, the edit touches the inside of at
// most one line or only adds text, every other entry reads as before, a
// second identical write changes nothing, and the store's queries copy only
// what their buffers hold.
//
// Input: the text from the front; from the back, which application and key
// are written and how long the value is (FuzzedDataProvider's integers come
// from the end, so any plain profile is a seed as it stands).
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/profile_store.h"
#include "profile_text.h"

namespace {

// Names worth writing, and a few the store must refuse.
const char* const apps[] = {"Orvane", "PM_National", "System", "Other", "Orvane ", "", "[x", "a]b"};
const char* const keys[] = {"Position", "Config", "iDate", "sTime", "Fresh", "a=b", " lead", "#x"};

// Where a value is long enough to bring its line near MAX_PROFILE_LINE.
constexpr size_t longValue = MAX_PROFILE_LINE / 2 - 16;

void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

NationalSettings NoNationalSettings() { return {}; }

std::string Trimmed(std::string s)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.erase(s.begin());
    while (!s.empty() && space(s.back()))
        s.pop_back();
    return s;
}

// Section and key names that appear in the text, found without the parser.
std::set<std::pair<std::string, std::string>> NamesIn(const std::string& text, const std::string& app,
                                                       const std::string& key)
{
    std::set<std::string> sections{app}, names{key};
    size_t begin = 0;
    while (begin < text.size() && sections.size() < 8 && names.size() < 8) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = Trimmed(text.substr(begin, end - begin));
        if (line.size() > 1 && line.front() == '[' && line.back() == ']')
            sections.insert(Trimmed(line.substr(1, line.size() - 2)));
        else if (const size_t equals = line.find('='); equals != std::string::npos)
            names.insert(Trimmed(line.substr(0, equals)));
        begin = end + 1;
    }
    std::set<std::pair<std::string, std::string>> pairs;
    for (const std::string& s : sections)
        for (const std::string& n : names)
            pairs.emplace(s, n);
    return pairs;
}

using Entries = std::map<std::pair<std::string, std::string>, std::optional<std::string>>;

Entries EntriesOf(const std::string& text, const std::set<std::pair<std::string, std::string>>& names)
{
    Entries entries;
    for (const auto& name : names)
        entries[name] = FindProfileEntry(text, name.first, name.second);
    return entries;
}

// old and edited agree but for old[p, old.size() - s) and edited[p, edited.size() - s).
bool ChangesAtMostOneLine(const std::string& old, const std::string& edited)
{
    size_t p = 0;
    while (p < old.size() && p < edited.size() && old[p] == edited[p])
        ++p;
    size_t s = 0;
    while (s < old.size() - p && s < edited.size() - p && old[old.size() - 1 - s] == edited[edited.size() - 1 - s])
        ++s;
    const std::string_view removed = std::string_view(old).substr(p, old.size() - p - s);
    const std::string_view added = std::string_view(edited).substr(p, edited.size() - p - s);
    if (removed.find('\n') != std::string_view::npos)
        return false;
    return removed.empty() || added.find('\n') == std::string_view::npos;
}

void CheckTextEdit(const std::string& text, const std::string& app, const std::string& key, const std::string& value)
{
    const auto names = NamesIn(text, app, key);
    const Entries before = EntriesOf(text, names);
    const std::optional<std::string> edited = SetProfileEntry(text, app, key, value);
    if (!edited)
        return;
    Require(FindProfileEntry(*edited, app, key) == value, "the value written reads back");
    Require(ChangesAtMostOneLine(text, *edited), "the edit stays inside one line or only adds text");
    Entries after = EntriesOf(*edited, names);
    after[{app, key}] = before.at({app, key});
    Require(after == before, "every other entry reads as before");
    Require(SetProfileEntry(*edited, app, key, value) == edited, "writing the same value again changes nothing");
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder of this process's own for the store's file, on tmpfs when there is
// one; removed at exit (the name is never destroyed, so it outlives that).
const std::string& Folder()
{
    static const std::string& folder = *new std::string([] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/fuzz-profile-XXXXXX");
        Require(mkdtemp(pattern.data()) != nullptr, "a private folder");
        std::atexit([] { (void)!std::system(("rm -rf '" + Folder() + "'").c_str()); });
        return pattern;
    }());
    return folder;
}

void CheckQueries(ProfileStore& store, const std::string& text, const std::string& app, const std::string& key,
                  size_t room)
{
    const std::optional<std::string> entry = FindProfileEntry(text, app, key);
    char buffer[40];
    std::memset(buffer, '~', sizeof buffer);
    ULONG size = static_cast<ULONG>(room);
    const BOOL found = store.QueryProfileData(HINI_USERPROFILE, app.c_str(), key.c_str(), buffer, &size);
    Require(found == (entry ? TRUE : FALSE), "the data query finds exactly the entries the text holds");
    const size_t copied = entry ? std::min(room, entry->size()) : 0;
    Require(!entry || (size == entry->size() && std::memcmp(buffer, entry->data(), copied) == 0),
            "the data query reports the full size and copies the first bytes");
    Require(std::all_of(buffer + copied, buffer + sizeof buffer, [](char c) { return c == '~'; }),
            "the data query writes nothing past what it copies");

    std::memset(buffer, '~', sizeof buffer);
    const ULONG length = store.QueryProfileString(HINI_USERPROFILE, app.c_str(), key.c_str(), "default", buffer,
                                                  static_cast<ULONG>(room));
    Require(room == 0 ? length == 0 : length >= 1 && length <= room && buffer[length - 1] == '\0',
            "the string query ends its text inside the buffer");
    Require(std::all_of(buffer + length, buffer + sizeof buffer, [](char c) { return c == '~'; }),
            "the string query writes nothing past its text");
}

void CheckStore(const std::string& text, const std::string& app, const std::string& key, const std::string& value,
                size_t room)
{
    const std::string path = Folder() + "/profile.ini";
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    ProfileStore store(path, NoNationalSettings);
    CheckQueries(store, text, app, key, room);
    const std::optional<std::string> edited = SetProfileEntry(text, app, key, value);
    const BOOL written =
        store.WriteProfileData(HINI_USERPROFILE, app.c_str(), key.c_str(), value.data(), static_cast<ULONG>(value.size()));
    Require(written == (edited ? TRUE : FALSE), "the store writes exactly what the text accepts");
    Require(ReadFile(path) == edited.value_or(text), "the file holds the edited text, or the old one");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint8_t names = input.ConsumeIntegral<uint8_t>();
    const std::string app = apps[names & 7];
    const std::string key = keys[(names >> 3) & 7];
    const uint8_t length = input.ConsumeIntegral<uint8_t>();
    const size_t room = input.ConsumeIntegralInRange<size_t>(0, 40);
    std::string value = input.ConsumeBytesAsString(length < 240 ? length % 24 : 0);
    if (length >= 240)
        value.assign(longValue + (length - 240), static_cast<char>(length));
    const std::string text = input.ConsumeRemainingBytesAsString();

    CheckTextEdit(text, app, key, value);
    CheckStore(text, app, key, value, room);
    return 0;
}
