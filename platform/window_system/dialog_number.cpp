// SPDX-License-Identifier: MIT
// Converts number-field text to and from 16-bit values. The dialog procedure
// clamps whatever comes back, so a reading never fails outright: it yields the
// nearest sensible value and says whether the text was a clean number.
#include "dialog_number.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

// Reading rules, the same for every field:
// - leading and trailing blanks are ignored;
// - a signed reading takes one optional '+' or '-'; an unsigned one takes '+'
//   only, so "-5" has no digits there;
// - digits are read up to the first other character, the rest is ignored
//   ("12ab" and "1 2" read 12 and 1);
// - no digits at all (empty text, letters, a lone sign) read 0;
// - a number beyond the range saturates: unsigned 65535, signed -32768/32767.
// exact is true only when the trimmed text was nothing but a number in range.
DialogNumber ReadDialogNumber(std::string_view text, bool isSigned)
{
    std::string_view rest = TrimBlanks(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || (isSigned && rest.front() == '-'))) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    const long limit = isSigned ? (negative ? 32768 : 32767) : 65535;
    long magnitude = 0;
    size_t digits = 0;
    while (digits < rest.size() && IsDigit(rest[digits])) {
        magnitude = std::min(magnitude * 10 + (rest[digits] - '0'), limit + 1);
        ++digits;
    }
    const bool inRange = magnitude <= limit;
    magnitude = std::min(magnitude, limit);
    const long value = negative ? -magnitude : magnitude;
    return {static_cast<SHORT>(static_cast<USHORT>(value & 0xFFFF)), digits > 0 && digits == rest.size() && inRange};
}

std::string WriteDialogNumber(USHORT value, bool isSigned)
{
    return isSigned ? std::to_string(static_cast<SHORT>(value)) : std::to_string(value);
}
