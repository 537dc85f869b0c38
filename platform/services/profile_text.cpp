// SPDX-License-Identifier: MIT
// Reading and editing the profile's text. A line is a section header, an
// entry, a comment, blank, or anything else; only headers and entries mean
// something, the rest is carried along untouched. Values are plain text
// (optionally in double quotes, to keep outer spaces) or "hex:" and two hex
// digits a byte; a value with control characters or bad hex reads as absent.
#include "profile_text.h"

#include <algorithm>
#include <charconv>

namespace {

enum class LineKind { Blank, Comment, Section, Entry, Other };

struct Line {
    size_t begin;
    size_t end;  // just past the content, before "\n" or "\r\n"
    size_t next; // start of the next line
    LineKind kind;
    std::string_view name; // a section's name or an entry's key
    size_t valueBegin;     // an entry's value starts here
};

constexpr std::string_view HEX_PREFIX = "hex:";
constexpr char HEX_DIGITS[] = "0123456789abcdef";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool IsControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

void Classify(std::string_view text, Line& line)
{
    const size_t begin = line.begin;
    const std::string_view content = text.substr(begin, line.end - begin);
    const std::string_view trimmed = Trim(content);
    line.kind = LineKind::Other;
    if (content.size() > MAX_PROFILE_LINE || content.find('\0') != std::string_view::npos)
        return;
    if (trimmed.empty()) {
        line.kind = LineKind::Blank;
    } else if (trimmed.front() == ';' || trimmed.front() == '#') {
        line.kind = LineKind::Comment;
    } else if (trimmed.front() == '[' && trimmed.back() == ']') {
        line.kind = LineKind::Section;
        line.name = Trim(trimmed.substr(1, trimmed.size() - 2));
    } else if (const size_t equals = content.find('='); equals != std::string_view::npos) {
        line.name = Trim(content.substr(0, equals));
        line.kind = line.name.empty() ? LineKind::Other : LineKind::Entry;
        line.valueBegin = begin + equals + 1;
        while (line.valueBegin < line.end && IsSpace(text[line.valueBegin]))
            ++line.valueBegin;
    }
}

Line ReadLine(std::string_view text, size_t begin)
{
    Line line{};
    line.begin = begin;
    const size_t newline = text.find('\n', begin);
    line.end = newline == std::string_view::npos ? text.size() : newline;
    line.next = newline == std::string_view::npos ? text.size() : newline + 1;
    // A '\r' that ends the text is a line ending too: a file cut between "\r"
    // and "\n" still reads its last line whole, and reads it the same once a
    // later write has added the "\n".
    if (line.end > begin && text[line.end - 1] == '\r')
        --line.end;
    Classify(text, line);
    return line;
}

std::optional<Line> FindEntryLine(std::string_view text, std::string_view app, std::string_view key)
{
    bool inApp = false;
    for (size_t at = 0; at < text.size();) {
        const Line line = ReadLine(text, at);
        if (line.kind == LineKind::Section)
            inApp = line.name == app;
        else if (inApp && line.kind == LineKind::Entry && line.name == key)
            return line;
        at = line.next;
    }
    return std::nullopt;
}

// The header or last entry of the first [app] section: where a new key goes.
std::optional<Line> LastLineOfSection(std::string_view text, std::string_view app)
{
    std::optional<Line> last;
    for (size_t at = 0; at < text.size();) {
        const Line line = ReadLine(text, at);
        if (line.kind == LineKind::Section) {
            if (last)
                break;
            if (line.name == app)
                last = line;
        } else if (last && line.kind == LineKind::Entry) {
            last = line;
        }
        at = line.next;
    }
    return last;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> DecodeHex(std::string_view digits)
{
    if (digits.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int high = HexValue(digits[i]);
        const int low = HexValue(digits[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

std::optional<std::string> DecodeValue(std::string_view value)
{
    if (value.starts_with(HEX_PREFIX))
        return DecodeHex(value.substr(HEX_PREFIX.size()));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    if (std::any_of(value.begin(), value.end(), [](char c) { return IsControl(c); }))
        return std::nullopt;
    return std::string(value);
}

// Written values are always hex, whatever they look like, so that every byte
// comes back exactly; plain text is for values people write by hand.
std::string EncodeValue(std::string_view data)
{
    std::string text(HEX_PREFIX);
    for (const unsigned char byte : data) {
        text.push_back(HEX_DIGITS[byte >> 4]);
        text.push_back(HEX_DIGITS[byte & 0x0F]);
    }
    return text;
}

// A name that reads back as itself in its place: no outer spaces, no control
// characters.
bool IsWritableName(std::string_view name)
{
    return !name.empty() && Trim(name) == name &&
           std::none_of(name.begin(), name.end(), [](char c) { return IsControl(c); });
}

// A key must not make its line a header, a comment, or split at another "=".
bool IsWritableKey(std::string_view key)
{
    return IsWritableName(key) && key.find('=') == std::string_view::npos && key.front() != '[' &&
           key.front() != ';' && key.front() != '#';
}

std::string AddToSection(std::string_view text, const Line& last, const std::string& entry)
{
    std::string edited(text);
    const std::string_view ending = text.substr(last.end, last.next - last.end);
    if (!ending.ends_with('\n'))
        edited += "\n" + entry + "\n";
    else
        edited.insert(last.next, entry + std::string(ending));
    return edited;
}

std::string AddSection(std::string_view text, std::string_view app, const std::string& entry)
{
    std::string edited(text);
    if (!edited.empty() && edited.back() != '\n')
        edited += '\n';
    if (!edited.empty() && !edited.ends_with("\n\n"))
        edited += '\n';
    edited += "[" + std::string(app) + "]\n" + entry + "\n";
    return edited;
}

static_assert(MAX_PROFILE_LINE == 16384, "the fault below names the limit");

// What keeps a line from reading, or nullptr when it reads.
const char* Fault(std::string_view text, const Line& line)
{
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (line.kind == LineKind::Entry && !DecodeValue(Trim(text.substr(line.valueBegin, line.end - line.valueBegin))))
        return "its value has a control character or bad hex digits";
    if (line.kind != LineKind::Other)
        return nullptr;
    if (content.size() > MAX_PROFILE_LINE)
        return "it is longer than 16384 bytes";
    if (content.find('\0') != std::string_view::npos)
        return "it holds a NUL byte";
    return "it is no [section], key = value, comment or blank line";
}

} // namespace

std::optional<std::string> FindProfileEntry(std::string_view text, std::string_view app, std::string_view key)
{
    const std::optional<Line> line = FindEntryLine(text, app, key);
    if (!line)
        return std::nullopt;
    return DecodeValue(Trim(text.substr(line->valueBegin, line->end - line->valueBegin)));
}

std::optional<std::string> SetProfileEntry(std::string_view text, std::string_view app, std::string_view key,
                                           std::string_view data)
{
    if (!IsWritableName(app) || !IsWritableKey(key))
        return std::nullopt;
    const std::string value = EncodeValue(data);
    const std::string entry = std::string(key) + " = " + value;
    if (entry.size() > MAX_PROFILE_LINE)
        return std::nullopt;
    if (const std::optional<Line> line = FindEntryLine(text, app, key)) {
        if (line->valueBegin - line->begin + value.size() > MAX_PROFILE_LINE)
            return std::nullopt;
        std::string edited(text);
        return edited.replace(line->valueBegin, line->end - line->valueBegin, value);
    }
    if (const std::optional<Line> last = LastLineOfSection(text, app))
        return AddToSection(text, *last, entry);
    return AddSection(text, app, entry);
}

std::optional<ProfileFault> FirstFaultyLine(std::string_view text)
{
    size_t number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        const Line line = ReadLine(text, at);
        if (const char* what = Fault(text, line))
            return ProfileFault{number, what};
        at = line.next;
    }
    return std::nullopt;
}

std::optional<int> ProfileNumber(const std::string& entry)
{
    std::string_view text(entry.c_str());
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
