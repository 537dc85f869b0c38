// SPDX-License-Identifier: MIT
// National settings from the locale: the pure derivation from real locales'
// formats, the choice of locale from the environment, a real locale compiled
// for the test, and the profile's own entries taking precedence.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/national_locale.h"
#include "platform/profile_store.h"

namespace fs = std::filesystem;

namespace {

// Sets one variable for the length of a scope; a null value unsets it. Guards for the same name
// may nest, since each restores what it found and they go in reverse order. The name is kept as a
// pointer, so it has to outlive the guard.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied before the change below, which may invalidate the pointer from getenv. old_ stays
        // empty for a variable that was not set, so that the destructor unsets it again.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct LocaleCase {
    const char* locale;
    const char* dateFormat;
    const char* timeFormat;
    const char* timeFormatAmPm;
    // The rows show the codes: in iDate 0 is month first, 1 day first and 2 year first; in iTime 0
    // is a 12-hour and 1 a 24-hour clock.
    std::optional<SHORT> iDate;
    std::optional<std::string> sDate;
    std::optional<SHORT> iTime;
    std::optional<std::string> sTime;
};

// Nothing derived, which is not the same as an empty separator: xx_RUN, with no characters between
// its fields, settles on one.
constexpr std::nullopt_t unsettled = std::nullopt;

TEST(NationalFromFormatsTest, DerivesOrderClockAndSeparatorsOfRealLocales)
{
    // A separator may have three characters, as in "<->", but " -- " with four is unsettled. %r
    // stands for the AM/PM format, which gives en_US its 12-hour clock; where that format is %r
    // itself, nothing is derived. The C locales settle nothing although their formats could be
    // read.
    const LocaleCase cases[] = {
        // locale         D_FMT            T_FMT          T_FMT_AMPM       iDate sDate   iTime sTime
        {"en_US.UTF-8", "%m/%d/%Y", "%r", "%I:%M:%S %p", 0, "/", 0, ":"},
        {"de_DE.UTF-8", "%d.%m.%Y", "%T", "", 1, ".", 1, ":"},
        {"sv_SE.UTF-8", "%Y-%m-%d", "%H:%M:%S", "", 2, "-", 1, ":"},
        {"en_GB.UTF-8", "%d/%m/%y", "%T", "%l:%M:%S %P %Z", 1, "/", 1, ":"},
        {"ja_JP.UTF-8", "%Y年%m月%d日", "%H時%M分%S秒", "%p%I時%M分%S秒", 2, unsettled, 1, unsettled},
        {"hu_HU.UTF-8", "%Y. %m. %d.", "%H:%M:%S", "", 2, ". ", 1, ":"},
        {"cs_CZ.UTF-8", "%-d.%-m.%Y", "%H:%M:%S", "%I:%M:%S", 1, ".", 1, ":"},
        {"ko_KR.UTF-8", "%Y년 %m월 %d일", "%H시 %M분 %S초", "%p %I시 %M분 %S초", 2, unsettled, 1, unsettled},
        {"fi_FI.UTF-8", "%d.%m.%Y", "%H.%M.%S", "", 1, ".", 1, "."},
        {"en_AU.UTF-8", "%d/%m/%y", "%I:%M:%S %p", "%I:%M:%S %p", 1, "/", 0, ":"},
        {"xx_RUN", "%Y%m%d", "%H%M", "", 2, "", 1, ""},
        {"xx_COMPOSITE", "%D", "%R", "", 0, "/", 1, ":"},
        {"xx_ISO", "%F", "%r", "", 2, "-", 0, ":"},
        {"xx_CENTURY", "%d-%m-%C%y", "%k:%M", "", 1, "-", 1, ":"},
        {"xx_NAMES", "%a %d %b %Y", "%Ol:%OM %p", "", 1, " ", 0, ":"},
        {"xx_LONG", "%d -- %m -- %Y", "%H<->%M", "", 1, unsettled, 1, "<->"},
        {"xx_PERCENT", "%d%%%m%%%Y", "%H%n%M", "", 1, unsettled, 1, unsettled},
        {"xx_WEEKDAY_BETWEEN", "%d %A %m %Y", "%H", "", 1, unsettled, 1, unsettled},
        {"xx_NO_YEAR", "%d/%m", "%M:%S", "", unsettled, unsettled, unsettled, unsettled},
        {"xx_SELF_REFERENCE", "%x", "%r", "%r", unsettled, unsettled, unsettled, unsettled},
        {"C", "%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", unsettled, unsettled, unsettled, unsettled},
        {"POSIX", "%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", unsettled, unsettled, unsettled, unsettled},
        {"C.UTF-8", "%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", unsettled, unsettled, unsettled, unsettled},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.locale);
        const NationalSettings settings = NationalFromFormats(c.locale, c.dateFormat, c.timeFormat, c.timeFormatAmPm);
        EXPECT_EQ(settings.iDate, c.iDate);
        EXPECT_EQ(settings.sDate, c.sDate);
        EXPECT_EQ(settings.iTime, c.iTime);
        EXPECT_EQ(settings.sTime, c.sTime);
    }
}

TEST(UserTimeLocaleNameTest, TakesLcAllThenLcTimeThenLang)
{
    const ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
    const ScopedEnv time("LC_TIME", "de_DE.UTF-8");
    const ScopedEnv lang("LANG", "sv_SE.UTF-8");
    EXPECT_EQ(UserTimeLocaleName(), "fr_FR.UTF-8");
    {
        const ScopedEnv emptyAll("LC_ALL", "");
        EXPECT_EQ(UserTimeLocaleName(), "de_DE.UTF-8");
        // The guards add up until the closing brace: with LC_TIME gone too, the search reaches
        // LANG, and once that is unset the answer is "C".
        const ScopedEnv noTime("LC_TIME", nullptr);
        EXPECT_EQ(UserTimeLocaleName(), "sv_SE.UTF-8");
        const ScopedEnv noLang("LANG", nullptr);
        EXPECT_EQ(UserTimeLocaleName(), "C");
    }
}

TEST(UserLocaleNationalTest, TheCLocaleAndUnknownLocalesSettleNothing)
{
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"}) {
        // LC_ALL outranks the other variables, so the result does not depend on the locale of the
        // machine running the test.
        const ScopedEnv all("LC_ALL", name);
        const NationalSettings settings = UserLocaleNational();
        EXPECT_FALSE(settings.iDate || settings.iTime || settings.sDate || settings.sTime) << name;
    }
}

// A German locale compiled into a private folder with localedef, which glibc
// finds through LOCPATH; skipped where the locale sources are not installed.
// The lookup runs in a child process, so that glibc's cache of loaded locales
// (and the little it keeps for good) stays out of this one.
class CompiledLocaleTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/national-locale-XXXXXX";
        folder = mkdtemp(pattern);
        // The output folder is named after the locale because glibc looks for a folder of that
        // name under LOCPATH.
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + (folder / "de_DE.UTF-8").string() + " >/dev/null 2>&1";
        compiled = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }
    void SetUp() override
    {
        if (!compiled)
            GTEST_SKIP() << "localedef cannot build de_DE (package locales missing)";
    }

    // The settings of LC_TIME=name, as "iDate sDate iTime sTime" ("-" for unsettled),
    // and whether the process locale stayed as it was.
    static std::string LookUpInChild(const char* name)
    {
        int result[2];
        if (pipe(result) != 0)
            return "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            // These changes stay in the child, so they need no guard. LC_ALL has to go, or it
            // would outrank the LC_TIME under test.
            setenv("LOCPATH", folder.c_str(), 1);
            unsetenv("LC_ALL");
            setenv("LC_TIME", name, 1);
            // Copied into a string, since a later setlocale call may overwrite the text the
            // pointer refers to.
            const std::string before = setlocale(LC_ALL, nullptr);
            const NationalSettings s = UserLocaleNational();
            const std::string text = Show(s.iDate) + " " + s.sDate.value_or("-") + " " + Show(s.iTime) + " " +
                                     s.sTime.value_or("-") + (before == setlocale(LC_ALL, nullptr) ? "" : " moved");
            // _exit leaves without running the parent's exit handlers or the test framework's
            // teardown in the copy.
            _exit(write(result[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        // The parent has to drop its own write end before reading; otherwise a child that dies
        // without writing would leave the read waiting for ever.
        close(result[1]);
        char text[64] = {};
        const ssize_t length = read(result[0], text, sizeof text - 1);
        close(result[0]);
        waitpid(child, nullptr, 0);
        return length > 0 ? std::string(text, static_cast<size_t>(length)) : "nothing";
    }
    static std::string Show(std::optional<SHORT> value) { return value ? std::to_string(*value) : "-"; }

    static inline fs::path folder;
    static inline bool compiled = false;
};

TEST_F(CompiledLocaleTest, TheUsersLcTimeLocaleAnswersWithoutChangingTheProcessLocale)
{
    EXPECT_EQ(LookUpInChild("de_DE.UTF-8"), "1 . 1 :");
    // Only de_DE was compiled into the folder, so de_AT is unknown there and settles nothing; no
    // other German locale stands in for it.
    EXPECT_EQ(LookUpInChild("de_AT.UTF-8"), "- - - -");
}

// The two numbers come before the two strings, unlike the order in which LookUpInChild prints
// them.
NationalSettings GermanSettings() { return {SHORT{1}, SHORT{1}, std::string("."), std::string(":")}; }

class NationalProfileTest : public testing::Test {
protected:
    static fs::path MakeFolder()
    {
        char pattern[] = "/tmp/national-profile-XXXXXX";
        return mkdtemp(pattern);
    }
    ~NationalProfileTest() override { fs::remove_all(folder); }

    std::string QueryString(ProfileStore& store, const char* key, const char* defaultValue)
    {
        char buffer[4];
        store.QueryProfileString(HINI_USERPROFILE, "PM_National", key, defaultValue, buffer, sizeof buffer);
        return buffer;
    }

    const fs::path folder = MakeFolder();
    const fs::path path = folder / "profile.ini";
};

TEST_F(NationalProfileTest, TheLocaleAnswersWhereTheProfileIsSilent)
{
    // No file has been written, so each answer is either the locale's or the caller's default, and
    // the defaults differ from the German settings to tell the two apart. The locale answers for
    // its own keys under PM_National, not for iOther or for iDate in another section.
    ProfileStore store(path.string(), GermanSettings);
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", 0), 1);
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 0), 1);
    EXPECT_EQ(QueryString(store, "sDate", "/"), ".");
    EXPECT_EQ(QueryString(store, "sTime", "x"), ":");
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iOther", 5), 5);
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "Orvane", "iDate", 7), 7);
}

TEST_F(NationalProfileTest, TheProfilesOwnEntriesComeFirst)
{
    // Two good entries, one damaged one and sTime left out altogether, so both ways of falling
    // back to the locale are met.
    std::ofstream(path) << "[PM_National]\niDate = 2\nsDate = -\niTime = hex:zz\n";
    ProfileStore store(path.string(), GermanSettings);
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", 0), 2);
    EXPECT_EQ(QueryString(store, "sDate", "/"), "-");
    // A damaged entry is absent, so the locale answers for it.
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 0), 1);
    EXPECT_EQ(QueryString(store, "sTime", "x"), ":");
}

TEST_F(NationalProfileTest, WithNothingSettledTheCallersDefaultsApply)
{
    ProfileStore store(path.string(), [] { return NationalSettings{}; });
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iDate", 0), 0);
    EXPECT_EQ(store.QueryProfileInt(HINI_USERPROFILE, "PM_National", "iTime", 0), 0);
    EXPECT_EQ(QueryString(store, "sDate", "/"), "/");
    EXPECT_EQ(QueryString(store, "sTime", ":"), ":");
}

} // namespace
