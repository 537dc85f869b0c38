// SPDX-License-Identifier: MIT
// The profile's text: [Application] sections of "key = value" lines. Finding
// an entry decodes its value; setting one edits only that entry's line (or adds
// one), so comments, unknown lines and damage elsewhere in the text survive
// every save byte for byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A longer line is never an entry: it is kept as it is and otherwise ignored.
constexpr size_t MAX_PROFILE_LINE = 16384;

// The bytes stored under app/key; nullopt when absent or damaged. The first
// "key =" line of any [app] section is the entry.
std::optional<std::string> FindProfileEntry(std::string_view text, std::string_view app, std::string_view key);

// The text with app/key set to data: the entry's value replaced in place, or a
// line added at the end of the first [app] section, or a new section at the
// end. nullopt when the names cannot be written or the line would be too long.
std::optional<std::string> SetProfileEntry(std::string_view text, std::string_view app, std::string_view key,
                                           std::string_view data);

// The first line of the text that does not read as a section header, an
// entry, a comment or a blank line, or an entry whose value cannot be decoded:
// its number, from 1, and what is wrong with it. nullopt when every line reads.
struct ProfileFault {
    size_t line;
    const char* what;
};
std::optional<ProfileFault> FirstFaultyLine(std::string_view text);

// The entry read as a decimal number with an optional sign: its text up to the
// first NUL, nothing else in it; nullopt otherwise or out of int's range.
std::optional<int> ProfileNumber(const std::string& entry);
