// SPDX-License-Identifier: MIT
// The national date and time settings a locale implies: the order of day,
// month and year, the 12- or 24-hour clock and the separators, derived from the
// locale's date and time formats (nl_langinfo D_FMT, T_FMT, T_FMT_AMPM). A
// setting the locale does not settle stays empty, and the caller's default
// applies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/pm_types.h"

struct NationalSettings {
    std::optional<SHORT> iDate;       // 0 month-day-year, 1 day-month-year, 2 year-month-day
    std::optional<SHORT> iTime;       // 0 12-hour clock, 1 24-hour clock
    std::optional<std::string> sDate; // at most 3 bytes
    std::optional<std::string> sTime; // at most 3 bytes
};

// Pure: the settings of the locale localeName with these formats. The C and
// POSIX locales settle nothing.
NationalSettings NationalFromFormats(std::string_view localeName, std::string_view dateFormat,
                                     std::string_view timeFormat, std::string_view timeFormatAmPm);

// The name setlocale would use for LC_TIME: LC_ALL, then LC_TIME, then LANG,
// else "C".
std::string UserTimeLocaleName();

// The settings of the user's LC_TIME locale, queried without touching the
// process locale; empty for the C locale or a locale that is not installed.
NationalSettings UserLocaleNational();
