// SPDX-License-Identifier: MIT
// The clock line's format: built once at start from the national settings
// (order of day, month and year, 12- or 24-hour clock, separators) into one
// strftime format, then used for every paint and for the start-up measurement.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <locale.h>
#include <time.h>

#include "platform/pm_profile.h"

#include "national_format.h"

char dateTimeFormat[64];

namespace {

// Indexed by "iDate": month-day-year, day-month-year, year-month-day.
const char* const DATE_TEMPLATES[] = {" %%m%s%%d%s%%y ", " %%d%s%%m%s%%y ", " %%y%s%%m%s%%d "};
// Indexed by "iTime": 12-hour clock with AM/PM, 24-hour clock.
const char* const TIME_TEMPLATES[] = {"%%I%s%%M%s%%S %%p ", "%%H%s%%M%s%%S "};

void QuerySeparator(const char* key, const char* defaultValue, char (&separator)[4])
{
    std::memset(separator, 0, sizeof separator);
    PrfQueryProfileString(HINI_USERPROFILE, "PM_National", key, defaultValue, separator, sizeof separator);
    separator[sizeof separator - 1] = '\0';
}

// Month and day names and AM/PM always come from the POSIX locale, whatever
// locale the process runs in.
locale_t PosixLocale()
{
    static const locale_t posix = newlocale(LC_ALL_MASK, "C", nullptr);
    return posix;
}

} // namespace

void BuildDateTimeFormat()
{
    const SHORT iDate = PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", 0);
    const SHORT iTime = PrfQueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 0);
    char dateSeparator[4];
    char timeSeparator[4];
    QuerySeparator("sDate", "/", dateSeparator);
    QuerySeparator("sTime", ":", timeSeparator);

    if (iDate >= 0 && iDate <= 2)
        std::snprintf(dateTimeFormat, sizeof dateTimeFormat, DATE_TEMPLATES[iDate], dateSeparator, dateSeparator);
    const size_t end = std::strlen(dateTimeFormat);
    if (iTime == 0 || iTime == 1)
        std::snprintf(dateTimeFormat + end, sizeof dateTimeFormat - end, TIME_TEMPLATES[iTime], timeSeparator,
                      timeSeparator);
}

size_t FormatLocalTime(char* buffer, size_t capacity, const struct tm& local)
{
    const size_t written = strftime_l(buffer, capacity, dateTimeFormat, &local, PosixLocale());
    if (written == 0 && capacity > 0)
        buffer[0] = '\0';
    return written;
}

size_t FormatNow(char* buffer, size_t capacity)
{
    // The calendar time read from the clock itself: glibc's time() returns a
    // copy the kernel refreshes once per timer interrupt (every 4 ms here),
    // which the paint just after a second turns over finds a second behind.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    struct tm local;
    localtime_r(&now.tv_sec, &local);
    return FormatLocalTime(buffer, capacity, local);
}
