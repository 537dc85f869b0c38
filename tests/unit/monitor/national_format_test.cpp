// SPDX-License-Identifier: MIT
// The clock line's format from the national settings, and its output.
#include <time.h>

#include <cstdlib>
#include <cstring>

#include "national_format.h"
#include "program_fixture.h"

namespace {

using NationalFormatTest = ProgramTest;

// One row of the format table. A key left out of either map is not put in the profile, so
// BuildDateTimeFormat falls back to its default for it.
struct FormatCase {
    const char* name;
    std::map<std::string, SHORT> ints;
    std::map<std::string, std::string> strings;
    const char* expected;
};

class FormatTableTest : public ProgramTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTableTest, BuildsTheFormat)
{
    const FormatCase& c = GetParam();
    for (const auto& [key, value] : c.ints)
        platform.profileInts["PM_National/" + key] = value;
    for (const auto& [key, value] : c.strings)
        platform.profileStrings["PM_National/" + key] = value;
    BuildDateTimeFormat();
    EXPECT_STREQ(dateTimeFormat, c.expected);
}

// An iDate other than 0, 1 or 2, or an iTime other than 0 or 1, drops that part altogether. The
// leading blank belongs to the date and the trailing one to the time, or to the date when it
// stands alone. Separators keep at most three characters: "abcdef" becomes "abc".
INSTANTIATE_TEST_SUITE_P(
    NationalFormat, FormatTableTest,
    ::testing::Values(
        FormatCase{"NoEntries", {}, {}, " %m/%d/%y %I:%M:%S %p "},
        FormatCase{"DayMonthYearDots24Hour", {{"iDate", 1}, {"iTime", 1}}, {{"sDate", "."}, {"sTime", ":"}},
                   " %d.%m.%y %H:%M:%S "},
        FormatCase{"YearMonthDayDashes", {{"iDate", 2}, {"iTime", 1}}, {{"sDate", "-"}}, " %y-%m-%d %H:%M:%S "},
        FormatCase{"LongSeparatorCutToThree", {{"iTime", 1}}, {{"sDate", "abcdef"}, {"sTime", "::::"}},
                   " %mabc%dabc%y %H:::%M:::%S "},
        FormatCase{"DateLeftOut", {{"iDate", 5}, {"iTime", 0}}, {}, "%I:%M:%S %p "},
        FormatCase{"NegativeDateLeftOut", {{"iDate", -1}, {"iTime", 1}}, {}, "%H:%M:%S "},
        FormatCase{"TimeLeftOut", {{"iDate", 0}, {"iTime", 7}}, {}, " %m/%d/%y "},
        FormatCase{"BothLeftOut", {{"iDate", 3}, {"iTime", 2}}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The last argument of the string queries, 4, is the buffer size: three characters and the
// terminator, which is where the table's cut to three comes from.
TEST_F(NationalFormatTest, ReadsTheFourSettingsInOrderWithTheirDefaults)
{
    BuildDateTimeFormat();
    EXPECT_EQ(platform.Journal(), (std::vector<std::string>{
                                      "PrfQueryProfileInt(-1,PM_National,iDate,0)",
                                      "PrfQueryProfileInt(-1,PM_National,iTime,0)",
                                      "PrfQueryProfileString(-1,PM_National,sDate,/,4)",
                                      "PrfQueryProfileString(-1,PM_National,sTime,:,4)",
                                  }));
}

struct tm At(int hour, int minute)
{
    struct tm t = {};
    t.tm_year = 126; // 2026
    // tm_mon counts from 0, so 11 is December and prints as 12. The weekday and day of the year
    // stay 0, which these formats don't use.
    t.tm_mon = 11;
    t.tm_mday = 16;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 7;
    return t;
}

TEST_F(NationalFormatTest, TwelveHourClockShowsTwelveAndAmPm)
{
    BuildDateTimeFormat();
    struct Row {
        int hour, minute;
        const char* text;
    };
    // Hour 0 must show as 12 AM and hour 12 as 12 PM, while 13:05 becomes 01:05 PM. The returned
    // length leaves out the terminator.
    for (const Row& row : {Row{0, 30, " 12/16/26 12:30:07 AM "}, Row{12, 30, " 12/16/26 12:30:07 PM "},
                           Row{13, 5, " 12/16/26 01:05:07 PM "}}) {
        char buffer[64];
        EXPECT_EQ(FormatLocalTime(buffer, 63, At(row.hour, row.minute)), std::strlen(row.text));
        EXPECT_STREQ(buffer, row.text);
    }
}

// As the tick's paint does, just after a second turns over on the wall clock:
// the second shown is the one that has begun, never the one before.
TEST_F(NationalFormatTest, JustAfterASecondTurnsOverItIsTheNewSecond)
{
    // With only the seconds in the format, atoi below can read the whole text as a number.
    std::strcpy(dateTimeFormat, "%S");
    for (int i = 0; i < 3; ++i) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // The sleep ends at an absolute time, the next whole second, so the time spent getting
        // here doesn't shift it.
        const timespec turn{now.tv_sec + 1, 0};
        clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &turn, nullptr);
        clock_gettime(CLOCK_REALTIME, &now);
        char text[64];
        FormatNow(text, 63);
        struct tm local;
        localtime_r(&now.tv_sec, &local);
        const int shown = std::atoi(text);
        // The clock was read before FormatNow and may be one second behind by the time it is
        // compared, so the next second passes too; after 59 that is 0. The second before fails,
        // which is what a coarser clock could still show just after the turn.
        EXPECT_TRUE(shown == local.tm_sec || shown == (local.tm_sec + 1) % 60)
            << "shown " << shown << " at " << local.tm_sec << "." << now.tv_nsec / 1000 << " s";
    }
}

TEST_F(NationalFormatTest, EmptyFormatGivesAnEmptyLine)
{
    // 3 and 2 are out of range for date and time, so the format is empty. The "stale" text proves
    // that the buffer is written even when the length is 0.
    platform.profileInts = {{"PM_National/iDate", 3}, {"PM_National/iTime", 2}};
    BuildDateTimeFormat();
    char buffer[64] = "stale";
    EXPECT_EQ(FormatNow(buffer, 63), 0u);
    EXPECT_STREQ(buffer, "");
}

// The full text needs 22 characters and gets a capacity of 10. strftime leaves the buffer's
// contents undefined when the text doesn't fit, so the empty string has to be set explicitly; the
// fill of 'x' would expose a missing terminator.
TEST_F(NationalFormatTest, TextTooLongForTheCapacityIsEmptyNotTruncatedGarbage)
{
    BuildDateTimeFormat();
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(FormatLocalTime(buffer, 10, At(9, 0)), 0u);
    EXPECT_STREQ(buffer, "");
}

} // namespace
